#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

class PlayerAnimator;

/// The final-hit panel's tap window. Shown, it slows the game to a fifth and gives the player
/// 1.65 s of real time to touch the screen anywhere: a new touch makes the runner shoot, no touch
/// lets the boss tackle him. The first outcome counts; the panel then hides itself and the game
/// runs at full speed again. Sits on the panel's object, which stays inactive until the HUD
/// shows it.
class FinalBossUI final : public VarnelUtility::Singleton<FinalBossUI> {
 public:
  static constexpr float kTapWindowSeconds = 1.65f;  // real seconds
  static constexpr float kWindowTimeScale = 0.2f;

  /// The outcome: the window ran out and the boss gets the runner.
  bool PlayerIsDead = false;
  /// An outcome has been decided; never reset within the scene.
  bool hasResult = false;

  /// Waits out the window in real time; decides for the boss unless a tap came first.
  engine::Routine WaitForTap();
  /// A finger started touching while the window is open: the runner shoots.
  void BossIsDead(const engine::Touch& finger);
  /// Records the outcome, starts the shot or the tackle, restores time scale 1 and hides the
  /// panel (which ends the window).
  void SendFinalEvent(bool playerIsDead);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::RealtimeWait timeToKillTheFinalBoss{kTapWindowSeconds};
  engine::Ref<PlayerAnimator> playerAnimator;  // the scene's, found at creation
  engine::Input::SubscriptionId subscription_ = 0;
};
