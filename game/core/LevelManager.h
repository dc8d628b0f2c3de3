#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "game/core/PlayerData.h"
#include "game/core/Singleton.h"

class BallSpawner;
class EnvPlayground;

/// Owns the life of one level: sets it up before the first frame for the saved level number
/// (field, chasers, spare balls, runner), keeps `GameRunning`, and ends it by failure or win,
/// each ending letting the chasers go, showing its panel and reloading the scene after a fixed
/// delay (only a win advances the saved level first). Sits on one object with the BallSpawner.
class LevelManager final : public VarnelUtility::Singleton<LevelManager> {
 public:
  static constexpr float kFailReloadSeconds = 2.0f;       // lose panel to reload
  static constexpr float kBossFailPanelSeconds = 1.0f;    // the boss's tackle to the lose panel
  static constexpr float kWinReloadSeconds = 1.2f;        // win panel to reload
  static constexpr int kLevelSceneIndex = 0;

  // Authored
  engine::Ref<EnvPlayground> playgroundPrefab;
  engine::Ref<engine::GameObject> WinCondition;
  engine::Ref<engine::GameObject> PathTutorial;    // level-1 overlay of the Path phase, inactive
  engine::Ref<engine::GameObject> ActionTutorial;  // level-1 overlay of the Action phase, inactive

  /// True from the end of StartLevel until a failure or the touchdown.
  bool GameRunning = false;

  /// The runner's speeds, the same on every level.
  static PlayerData LevelPlayerData() { return PlayerData(8.0f, 10.0f, 1.5f, 0.4f); }

  /// Sets the level up, in this order: "Ambient", time scale 1, the field, the level's chasers
  /// and their preset (AiData), the balls beside them, the runner's speeds, `GameRunning`, the
  /// Path phase.
  void StartLevel();
  /// The runner was caught: by a chaser (false: the chasers let go, the lose panel shows and the
  /// scene reloads 2 game seconds later) or by the boss (true: all that 1 game second later).
  void FailLevel(bool deathByFinalBoss);
  void FailWithDelay();
  /// The boss rests on the tile of multiplier `postLevelGroundMult`.
  void WinLevel(std::int32_t postLevelGroundMult);
  /// The runner entered the touchdown trigger: the chasers let go, the final hit begins, the
  /// crowd reacts.
  void InitFinalHit();
  /// Reloads the level scene.
  void Restart();

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("playgroundPrefab", playgroundPrefab);
    refs.Need("WinCondition", WinCondition);
    refs.Need("PathTutorial", PathTutorial);
    refs.Need("ActionTutorial", ActionTutorial);
  }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowLoss();

  engine::Ref<BallSpawner> balllSpawner;  // on this object, found at creation
};
