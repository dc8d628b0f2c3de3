#pragma once
#include <memory>

#include "engine/anim/AnimatorController.h"

namespace content {

// Timings of the chasers' clips (seconds of clip time).
/// One run cycle (two steps); the planted foot moves back at kChaserStrideSpeed, the chasers'
/// full running speed, so a chaser at full tilt does not slide its feet.
inline constexpr float kChaserRunCycleSeconds = 0.52f;
inline constexpr float kChaserStrideSpeed = 5.0f;  // world units per second at scale 1
inline constexpr float kChaserIdleSeconds = 2.2f;
/// The crouch between spotting the runner and running at him.
inline constexpr float kChaserReadySeconds = 0.3f;
/// The jump attack: a dive, a belly slide and getting up.
inline constexpr float kChaserDiveSeconds = 1.9f;
/// "RotationOnJump": in the crouch before the take-off, the model turns to its mark.
inline constexpr float kChaserDiveTurnEventSeconds = 0.04f;
/// "DisablePelvisCollider": the diver hits the turf.
inline constexpr float kChaserDiveLandingSeconds = 0.6f;
/// The tackle: a low drive, going down and getting up.
inline constexpr float kChaserTackleSeconds = 1.75f;
/// "DisablePelvisCollider": the tackler's knees go down.
inline constexpr float kChaserTackleDownSeconds = 0.7f;
/// Cross-fades between the chasers' states.
inline constexpr float kChaserFadeSeconds = 0.12f;
inline constexpr float kChaserAttackFadeSeconds = 0.06f;

/// Every chaser clip faces the model's +x: the model stands turned a quarter to the left in the
/// chaser, so the jump's turn (its model faced at the runner, less 90 degrees about the
/// vertical) leaves the diver looking straight at his mark.
inline constexpr float kChaserClipYawDegrees = 90.0f;

// The controller's state names.
inline constexpr const char* kChaserIdleState = "Idle";
inline constexpr const char* kChaserReadyState = "Ready";
inline constexpr const char* kChaserRunState = "Run";
inline constexpr const char* kChaserJumpState = "JumpAttack";
inline constexpr const char* kChaserTackleState = "Tackle";

/// The chasers' controller: parameters "CanSeePlayer" (bool), "Jump", "Tackle" (triggers) and
/// "IdleCycleOffset" (float 0..1, how far into its loop the idle begins). Standing in the idle
/// while "CanSeePlayer" is false; once it is true a short ready crouch and the run. "Jump" dives
/// at the runner ("RotationOnJump" in the crouch, "DisablePelvisCollider" as he lands), "Tackle"
/// drives low into him ("DisablePelvisCollider" as he goes down); both get up into the run,
/// which gives way to the idle only when the runner is out of sight.
std::shared_ptr<const engine::AnimatorController> MakeChaserController();

}  // namespace content
