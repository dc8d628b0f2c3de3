#pragma once
#include <memory>

#include "content/anim/RunCycle.h"
#include "engine/anim/AnimationClip.h"

namespace content {

/// The runner's run: the ball in his right arm, stride matched to his base speed.
RunCycle RunnerRunCycle();

// The runner's clips; their lengths and event times are the constants of RunnerAnimation.h.
std::shared_ptr<engine::AnimationClip> MakeRunnerIdleClip();
std::shared_ptr<engine::AnimationClip> MakeRunnerRunClip();
/// `side` +1 dodges to his right (+x), -1 to his left; fires "CommandDodgeRight" or
/// "CommandDodgeLeft" as he pushes off.
std::shared_ptr<engine::AnimationClip> MakeRunnerDodgeClip(int side);
std::shared_ptr<engine::AnimationClip> MakeRunnerJumpClip();
/// Wind-up and throw: "StickBallToFollow" as the hand takes the ball, "Shoot" at the release.
std::shared_ptr<engine::AnimationClip> MakeRunnerShotClip();

}  // namespace content
