#pragma once
#include "engine/input/Touch.h"
#include "engine/math/Vec.h"
#include "game/core/Singleton.h"

/// The swipe input of the Action phase: while the first finger is down the game runs in slow
/// motion, and its lift hands the swipe's direction to PlayerCommand as one command. The phase
/// switcher enables this component only in the Action phase; `CanHaveInput` is the gate that a
/// command closes and the end of its move reopens.
///
/// A touch never runs to its lift when the system cancels it (focus lost, app sent away) or when
/// this component is disabled while the finger is down (the run reached the path's end, the
/// level failed): such a touch gives no command and gives the time scale back, so the next
/// route is not drawn in slow motion.
class TrailInput final : public VarnelUtility::Singleton<TrailInput> {
 public:
  static constexpr float kSlowMotionTimeScale = 0.25f;

  /// Swipes are accepted; true at creation.
  bool CanHaveInput = true;
  /// The first finger's touch as read this frame.
  engine::Touch PlayerTouch;

  /// Acts on `PlayerTouch`: its accepted start slows the game down, its accepted end commands.
  void GetSwipeInput();
  /// Opens (`active`) or closes the gate.
  void RestrictInput(bool active) { CanHaveInput = active; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  /// Back to time scale 1 if the slow motion of this input still holds (no one else has set
  /// the time scale since).
  void EndSlowMotion();

  engine::Vec2 startTouchPos{0.0f};  // pixels, y up: where the last accepted touch began
  bool fingerDown_ = false;          // the first finger's touch began and has not ended
  bool slowMotion_ = false;          // this input lowered the time scale and has not raised it
  bool touchAbandoned_ = false;      // the touch down at a disable; its end gives no command
};
