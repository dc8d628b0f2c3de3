#pragma once
#include <memory>

#include "engine/anim/AnimatorController.h"

namespace content {

// Timings of the runner's clips (seconds of clip time), for the components that time their moves
// by the clip events.
/// One run cycle (two steps); the planted foot moves back at kRunnerStrideSpeed, so play the
/// run at Animator::speed = runner speed / kRunnerStrideSpeed to keep the feet from sliding.
inline constexpr float kRunnerRunCycleSeconds = 0.46f;
inline constexpr float kRunnerStrideSpeed = 8.0f;  // world units per second at scale 1
inline constexpr float kRunnerIdleSeconds = 2.4f;
inline constexpr float kRunnerDodgeSeconds = 0.6f;
/// "CommandDodgeRight" / "CommandDodgeLeft": the push-off, when the sideways slide starts.
inline constexpr float kRunnerDodgeEventSeconds = 0.08f;
inline constexpr float kRunnerJumpSeconds = 1.0f;
inline constexpr float kRunnerShotSeconds = 0.9f;
/// "StickBallToFollow": the throwing hand takes the ball.
inline constexpr float kRunnerStickBallEventSeconds = 0.05f;
/// "Shoot": the ball leaves the hand.
inline constexpr float kRunnerShootEventSeconds = 0.5f;
/// Cross-fades into a move and back to the run, and between standing and running.
inline constexpr float kRunnerFadeSeconds = 0.1f;
inline constexpr float kRunnerIdleFadeSeconds = 0.25f;

// The controller's state names.
inline constexpr const char* kRunnerIdleState = "Idle";
inline constexpr const char* kRunnerRunState = "Run";
inline constexpr const char* kRunnerDodgeRightState = "DodgeRight";
inline constexpr const char* kRunnerDodgeLeftState = "DodgeLeft";
inline constexpr const char* kRunnerJumpState = "Jump";
inline constexpr const char* kRunnerShotState = "Shot";

/// The runner's controller: parameters "Idle" (bool), "DodgeRight", "DodgeLeft", "Run", "Jump", "Shoot"
/// (triggers); clips idle, run, dodge right/left, jump, shot with their events.
/// Standing while "Idle" is true, running once it is false. The dodge and jump triggers start
/// their moves from any state, and the moves run back into the run as they end; "Shoot" starts
/// the shot from any state, which then holds its follow-through until "Run" (or "Idle").
std::shared_ptr<const engine::AnimatorController> MakeRunnerController();

}  // namespace content
