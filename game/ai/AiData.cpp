#include "game/ai/AiData.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/GameEvents.h"

namespace {

/// The ten shared values one preset writes.
struct Preset {
  float moveEstimationAmount;
  float runSpeed;
  float tackleSpeedDamper;
  float tackleEstimationAmount;
  float tackleStopDelay;
  float tackleStartRange;
  float grabSpeedDamper;
  float grabEstimationAmount;
  float grabStopDelay;
  float grabStartRange;
};

constexpr Preset kEasy{6.0f, 5.0f, 4.1f, 3.0f, 0.5f, 10.0f, 5.5f, 1.0f, 0.8f, 7.0f};
constexpr Preset kNormal{6.0f, 5.0f, 4.0f, 5.0f, 0.5f, 9.0f, 4.0f, 3.0f, 0.8f, 7.0f};

void Apply(AiData& data, const Preset& preset) {
  data.moveEstimationAmount = preset.moveEstimationAmount;
  data.runSpeed = preset.runSpeed;
  data.tackleSpeedDamper = preset.tackleSpeedDamper;
  data.tackleEstimationAmount = preset.tackleEstimationAmount;
  data.tackleStopDelay = preset.tackleStopDelay;
  data.tackleStartRange = preset.tackleStartRange;
  data.grabSpeedDamper = preset.grabSpeedDamper;
  data.grabEstimationAmount = preset.grabEstimationAmount;
  data.grabStopDelay = preset.grabStopDelay;
  data.grabStartRange = preset.grabStartRange;
}

constexpr int kLevelCount = 3;

}  // namespace

void AiData::Awake() {
  Singleton::Awake();
  // A second roster is on its way out and must leave its chasers alone.
  if (scene().Registry().FindService(typeid(AiData)) != this) return;
  aiBrains.clear();
  // Only the group of the level being played may wake; the rest stay asleep for the attempt.
  for (engine::Transform* group : transform().Children()) group->gameObject().SetActive(false);
}

void AiData::SetupAi(int levelIndex) {
  if (OnDifficultyCurve) ApplyDifficultyCurve(levelIndex);
  ActivateAi(levelIndex - 1);
  for (AiBrain* brain : GetComponentsInChildren<AiBrain>()) aiBrains.emplace_back(brain);
}

void AiData::ApplyDifficultyCurve(int levelIndex) {
  // The curve is flat: every level gets the easy preset. The levels differ in the chasers they
  // field, not in their tuning.
  if (levelIndex >= 1 && levelIndex <= kLevelCount) ApplyEasyDifficulty();
}

void AiData::ActivateAi(int index) {
  if (engine::Transform* group = transform().GetChild(index)) group->gameObject().SetActive(true);
}

void AiData::DisableAi() {
  int letGo = 0;
  for (const engine::Ref<AiBrain>& brain : aiBrains) {
    if (!brain) continue;
    brain->LetGo();
    ++letGo;
  }
  if (letGo > 0) engine::GameEvents::Emit("ChasersLetGo", {{"count", letGo}});
}

void AiData::ApplyEasyDifficulty() { Apply(*this, kEasy); }
void AiData::ApplyNormalDifficulty() { Apply(*this, kNormal); }

void AiData::DisableOnTest() { gameObject().SetActive(false); }

int AiData::RosterIndexOf(const AiBrain* brain) const {
  if (!brain) return -1;
  const auto it = std::find_if(aiBrains.begin(), aiBrains.end(),
                               [brain](const engine::Ref<AiBrain>& listed) { return listed.Get() == brain; });
  return it == aiBrains.end() ? -1 : static_cast<int>(it - aiBrains.begin());
}
