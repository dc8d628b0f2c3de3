#include "content/scene/ChaseRig.h"

#include <string>

#include "content/anim/ChaserAnimation.h"
#include "content/characters/HumanoidLookTuning.h"
#include "content/scene/ChaserBuilder.h"
#include "game/ai/AiData.h"
#include "game/ai/AiFieldOfView.h"
#include "game/arena/BallSpawner.h"
#include "game/core/FieldSections.h"

namespace content {

namespace {

constexpr int kLevelCount = 3;
constexpr int kMostChasersPerLevel = 40;
// Where the turf begins, half a section behind z = 0 on every level.
constexpr float kFieldStartZ = -kSectionLength / 2.0f;

/// The far end of level `level`'s turf (4, 6 or 8 sections), world z.
float FieldEndZ(int level) { return kFieldStartZ + kSectionLength * static_cast<float>(2 * level + 2); }

// Turns the negative index of an unknown name into an error, so no chaser is built on a layer that
// does not exist.
int RequireLayer(const engine::Scene& scene, const char* name, const Tuning& tuning) {
  const int layer = scene.NameToLayer(name);
  if (layer < 0) throw TuningError(tuning.FileName() + ": the chasers need the layer \"" + name + "\" in \"layers\"");
  return layer;
}

/// The ten shared values of one group of the file: the authored ones, or a preset's.
AiPreset ReadPreset(const Tuning& values) {
  AiPreset preset;
  preset.moveEstimationAmount = values.Float("moveEstimationAmount", 0.0, 100.0);
  preset.runSpeed = values.Float("runSpeed", 0.0, 50.0);
  preset.tackleSpeedDamper = values.Float("tackleSpeedDamper", 0.1, 100.0);
  preset.tackleEstimationAmount = values.Float("tackleEstimationAmount", 0.0, 100.0);
  preset.tackleStopDelay = values.Float("tackleStopDelay", 0.0, 10.0);
  preset.tackleStartRange = values.Float("tackleStartRange", 0.0, 100.0);
  preset.grabSpeedDamper = values.Float("grabSpeedDamper", 0.1, 100.0);
  preset.grabEstimationAmount = values.Float("grabEstimationAmount", 0.0, 100.0);
  preset.grabStopDelay = values.Float("grabStopDelay", 0.0, 10.0);
  preset.grabStartRange = values.Float("grabStartRange", 0.0, 100.0);
  return preset;
}

/// One chaser of level `level`'s roster, checked to stand on that level's field.
ChaserSetup ReadChaser(const Tuning& chaser, int level, int index, float fieldWidth) {
  ChaserSetup setup;
  // Names count chasers from 1, though the roster's index starts at 0: the first chaser of level 2
  // is "Chaser_2_1".
  setup.name = "Chaser_" + std::to_string(level) + "_" + std::to_string(index + 1);
  const engine::Vec2 at = chaser.Vec2("at");
  const float half = fieldWidth / 2.0f;
  // The edges count as on the field: with a width of 20, x may be -10 or 10. Level 1 has 4
  // sections, so z runs from half a section below 0 to three and a half above. Written as a
  // negated "inside" test, it also turns away NaN, which fails every comparison.
  if (!(at.x >= -half && at.x <= half && at.y >= kFieldStartZ && at.y <= FieldEndZ(level))) {
    // The key in the message counts from 0 as the list does, while the text names the level from
    // 1: "chase.levels[1][0].at" is on level 2's field.
    throw TuningError(chaser.FileName() + ": key \"" + std::string("chase.levels[") + std::to_string(level - 1) + "][" +
                      std::to_string(index) + "].at\" must lie on level " + std::to_string(level) + "'s field: x within " +
                      std::to_string(-half) + ".." + std::to_string(half) + ", z within " + std::to_string(kFieldStartZ) +
                      ".." + std::to_string(FieldEndZ(level)));
  }
  // The tuning gives a spot on the ground plane, so its second number becomes z; the height is the
  // same for every chaser.
  setup.position = {at.x, AiFieldOfView::kPlacementHeight, at.y};
  setup.sightRange = chaser.Float("SightRange", 0.5, 60.0);
  setup.placementCubeSize = chaser.Float("randomPlacementCubeSize", 0.0, 20.0);
  return setup;
}

}  // namespace

AiData& BuildChaseRig(engine::Scene& scene, const Tuning& chase, const Tuning& chaserLook, float groundHeight,
                      float fieldWidth) {
  const ChaserLayers layers{RequireLayer(scene, "AiChar", chase), RequireLayer(scene, "AiSight", chase)};
  const HumanoidLook look = ReadHumanoidLook(chaserLook);
  const std::shared_ptr<const engine::AnimatorController> controller = MakeChaserController();

  engine::GameObject* object = scene.CreateObject("AiData");
  auto* data = object->AddComponent<AiData>();
  data->OnDifficultyCurve = chase.Bool("OnDifficultyCurve");
  // The authored values hold while the difficulty curve is off; with it on, the easy preset
  // writes over them as the level is set up.
  data->ApplyPreset(ReadPreset(chase.Child("authored")));
  data->EasyPreset = ReadPreset(chase.Child("presets").Child("easy"));
  data->NormalPreset = ReadPreset(chase.Child("presets").Child("normal"));

  const nlohmann::json& levels = chase.List("levels", kLevelCount);
  if (levels.size() != kLevelCount) {
    throw TuningError(chase.FileName() + ": key \"chase.levels\" must list one roster for each of the " +
                      std::to_string(kLevelCount) + " levels");
  }
  for (int level = 1; level <= kLevelCount; ++level) {
    const std::string key = "levels[" + std::to_string(level - 1) + "]";
    const nlohmann::json& roster = levels[static_cast<std::size_t>(level - 1)];
    const int balls = BallSpawner::BallsForLevel(level);
    // Every spare ball lies beside a chaser of its own.
    if (!roster.is_array() || static_cast<int>(roster.size()) < balls ||
        static_cast<int>(roster.size()) > kMostChasersPerLevel) {
      throw TuningError(chase.FileName() + ": key \"chase." + key + "\" must list " + std::to_string(balls) + " to " +
                        std::to_string(kMostChasersPerLevel) + " chasers, one for each of the level's balls at least");
    }
    engine::GameObject* group = scene.CreateObject("Level" + std::to_string(level), &object->transform());
    for (std::size_t i = 0; i < roster.size(); ++i) {
      const Tuning chaser(roster[i], chase.FileName(), "chase." + key + "[" + std::to_string(i) + "]");
      BuildChaser(scene, group->transform(), look, ReadChaser(chaser, level, static_cast<int>(i), fieldWidth), layers,
                  groundHeight, controller);
    }
    // Asleep until AiData wakes the level being played: the others' chasers never wake.
    group->SetActive(false);
  }
  return *data;
}

}  // namespace content
