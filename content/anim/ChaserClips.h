#pragma once
#include <memory>

#include "content/anim/RunCycle.h"
#include "engine/anim/AnimationClip.h"

namespace content {

/// The chasers' run: arms pumping, stride matched to their full running speed.
RunCycle ChaserRunCycle();

// The chasers' clips; their lengths and event times are the constants of ChaserAnimation.h, and
// every one of them faces the model's +x (kChaserClipYawDegrees).
/// Bouncing on his toes and looking about, a loop the controller starts at a random offset.
std::shared_ptr<engine::AnimationClip> MakeChaserIdleClip();
/// The crouch into the run when he spots the runner.
std::shared_ptr<engine::AnimationClip> MakeChaserReadyClip();
std::shared_ptr<engine::AnimationClip> MakeChaserRunClip();
/// The jump attack: crouch ("RotationOnJump"), a flat dive with the arms out front, the landing
/// on his chest ("DisablePelvisCollider"), a belly slide and back up to a run.
std::shared_ptr<engine::AnimationClip> MakeChaserDiveClip();
/// The tackle: a low drive with the arms wrapping, down on his knees and chest
/// ("DisablePelvisCollider") and back up to a run.
std::shared_ptr<engine::AnimationClip> MakeChaserTackleClip();

}  // namespace content
