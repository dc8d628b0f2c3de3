#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/ai/AiBrain.h"
#include "game/core/Singleton.h"

/// The ten values the chasers share, as one preset writes them over the authored ones. Units as
/// in AiData's fields of the same names.
struct AiPreset {
  float moveEstimationAmount = 6.0f;
  float runSpeed = 5.0f;
  float tackleSpeedDamper = 4.1f;
  float tackleEstimationAmount = 3.0f;
  float tackleStopDelay = 0.5f;
  float tackleStartRange = 10.0f;
  float grabSpeedDamper = 5.5f;
  float grabEstimationAmount = 1.0f;
  float grabStopDelay = 0.8f;
  float grabStartRange = 7.0f;
};

/// The chasers of the scene and the tuning they share. Its direct children are the level groups
/// in level order (child 0 holds level 1's chasers); all start switched off, and setting a level
/// up switches its group on, optionally applies the easy preset and lists the group's brains.
/// The field of view and the pursuit read the tuning at the moment of use.
class AiData final : public VarnelUtility::Singleton<AiData> {
 public:
  // Authored (defaults: the easy preset)
  /// Apply the difficulty curve (the easy preset, on every level) when the level is set up.
  bool OnDifficultyCurve = true;
  /// What the easy preset (and so the difficulty curve) writes; the scene authors it.
  AiPreset EasyPreset{};
  /// What the normal preset writes; the scene authors it.
  AiPreset NormalPreset{6.0f, 5.0f, 4.0f, 5.0f, 0.5f, 9.0f, 4.0f, 3.0f, 0.8f, 7.0f};
  /// Look-ahead each pursuit takes before its first frame, world units along the runner's path.
  float moveEstimationAmount = 6.0f;
  /// Full running speed, world units per second.
  float runSpeed = 5.0f;
  /// Divisor of a tackle lunge's speed.
  float tackleSpeedDamper = 4.1f;
  /// How far ahead of the runner on his path a tackle aims, world units.
  float tackleEstimationAmount = 3.0f;
  /// Set by the presets; nothing reads it.
  float tackleStopDelay = 0.5f;
  /// A chaser holding the tackle requests it when the runner is closer than this, world units.
  float tackleStartRange = 10.0f;
  /// Divisor of a jump lunge's speed.
  float grabSpeedDamper = 5.5f;
  /// How far ahead of the runner on his path a jump aims, world units.
  float grabEstimationAmount = 1.0f;
  /// Set by the presets; nothing reads it.
  float grabStopDelay = 0.8f;
  /// A chaser holding the jump requests it when the runner is closer than this, world units.
  float grabStartRange = 7.0f;

  /// The level's chasers in hierarchy order; empty until SetupAi, then kept (never emptied).
  std::vector<engine::Ref<AiBrain>> aiBrains;

  /// Sets level `levelIndex` (1..3) up: the curve's preset if on, its group switched on, its
  /// chasers listed. Their own before-first-frame steps come later and see the preset.
  void SetupAi(int levelIndex);
  /// For levels 1 to 3 writes the easy preset; any other number changes nothing.
  void ApplyDifficultyCurve(int levelIndex);
  /// Switches on the direct child at `index`; an index without a child changes nothing.
  void ActivateAi(int index);
  /// Lets every listed chaser go, in list order; the list is kept.
  void DisableAi();
  /// Write the easy or the normal preset into the ten shared values (for wiring in the scene).
  void ApplyEasyDifficulty();
  void ApplyNormalDifficulty();
  /// Writes `preset` into the ten shared values.
  void ApplyPreset(const AiPreset& preset);
  /// Switches this object, and so every chaser, off.
  void DisableOnTest();

  /// Where `brain` stands in `aiBrains`, or -1.
  int RosterIndexOf(const AiBrain* brain) const;

 protected:
  void Awake() override;
};
