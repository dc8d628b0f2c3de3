#pragma once
#include <cstdint>
#include <functional>

#include "engine/camera/CameraFollowStage.h"
#include "engine/camera/CameraOrbitStage.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

class PathInput;
class PlayerAnimator;
class PlayerForward;
class TrailInput;

/// The one place that moves the game from phase to phase: on each entry it records the phase,
/// switches the inputs, hands the winning camera priority to the phase's camera and, on level 1,
/// shows the tutorials. The Action and FinalHit entries go on as routines that wait for the
/// camera blend.
class PhaseSwitcher final : public VarnelUtility::Singleton<PhaseSwitcher> {
 public:
  enum class Phase : std::int32_t { Path = 0, Action = 1, Fail = 2, Win = 3, FinalHit = 4 };
  using Callback = std::function<void()>;

  static constexpr float kCameraTransitionSeconds = 2.0f;  // game seconds of the path-to-action blend
  static constexpr float kBossWalkDelaySeconds = 0.75f;    // run start to the boss's walk
  static constexpr float kShootDelaySeconds = 0.5f;        // touchdown to the tap screen
  static constexpr float kWinOrbitStartDegrees = 120.0f;
  static constexpr float kWinOrbitDegreesPerSecond = 200.0f;

  // Authored
  engine::Ref<PathInput> PlayerPathInput;
  engine::Ref<::TrailInput> TrailInput;  // the swipe input, on only in the Action phase
  engine::Ref<PlayerAnimator> playerAnimator;
  engine::Ref<PlayerForward> playerForward;
  engine::Ref<engine::VirtualCamera> postLevelCamera;
  engine::Ref<engine::VirtualCamera> PathCamera;
  engine::Ref<engine::VirtualCamera> ActionCamera;
  engine::Ref<engine::VirtualCamera> EventCamera;
  engine::Ref<engine::VirtualCamera> WinCamera;
  engine::Ref<engine::VirtualCamera> shootCamera;

  /// The phase last entered (Path before the first entry).
  Phase currentPhase = Phase::Path;

  void StartPathPhase();
  /// Starts the Action phase; `callback` (the path motion's start) runs after the camera blend.
  void ActionPhase(Callback callback);
  void StartFailPhase(bool deathByFinalBoss);
  void FinalHitPhase();

  engine::Routine StartActionPhase(Callback callback);
  engine::Routine StartShootPhase(Callback callback);
  engine::Routine WinCameraOrbit();

  static const char* PhaseName(Phase phase);

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("PlayerPathInput", PlayerPathInput);
    refs.Need("TrailInput", TrailInput);
    refs.Need("playerAnimator", playerAnimator);
    refs.Need("playerForward", playerForward);
    refs.Need("PathCamera", PathCamera);
    refs.Need("ActionCamera", ActionCamera);
    refs.Need("EventCamera", EventCamera);
    refs.Need("WinCamera", WinCamera);
    refs.Need("shootCamera", shootCamera);
    refs.Need("postLevelCamera", postLevelCamera);
  }

 protected:
  void Awake() override;

 private:
  void Enter(Phase phase);
  static void SetPriority(const engine::Ref<engine::VirtualCamera>& camera, int priority);
  /// The runner's root (the ball's owner); without a ball, the object the path motion carries.
  static engine::Transform* RunnerRoot();
  void SetPathInputEnabled(bool enabled);
  void SetSwipeInputEnabled(bool enabled);

  engine::Ref<engine::CameraFollowStage> framingTransposerOnShootCamera;
  engine::Ref<engine::CameraOrbitStage> WinCameraOrbital;
  engine::ScaledWait cameraTransitionSeconds;
};
