#include "game/ai/AiData.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/GameEvents.h"

namespace {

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

void AiData::ApplyEasyDifficulty() { ApplyPreset(EasyPreset); }
void AiData::ApplyNormalDifficulty() { ApplyPreset(NormalPreset); }

void AiData::ApplyPreset(const AiPreset& preset) {
  moveEstimationAmount = preset.moveEstimationAmount;
  runSpeed = preset.runSpeed;
  tackleSpeedDamper = preset.tackleSpeedDamper;
  tackleEstimationAmount = preset.tackleEstimationAmount;
  tackleStopDelay = preset.tackleStopDelay;
  tackleStartRange = preset.tackleStartRange;
  grabSpeedDamper = preset.grabSpeedDamper;
  grabEstimationAmount = preset.grabEstimationAmount;
  grabStopDelay = preset.grabStopDelay;
  grabStartRange = preset.grabStartRange;
}

void AiData::DisableOnTest() { gameObject().SetActive(false); }

int AiData::RosterIndexOf(const AiBrain* brain) const {
  if (!brain) return -1;
  const auto it = std::find_if(aiBrains.begin(), aiBrains.end(),
                               [brain](const engine::Ref<AiBrain>& listed) { return listed.Get() == brain; });
  return it == aiBrains.end() ? -1 : static_cast<int>(it - aiBrains.begin());
}
