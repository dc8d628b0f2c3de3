#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "content/anim/HumanoidPose.h"
#include "engine/anim/AnimationClip.h"

namespace content {

/// Keys every bone of `pose` (and the pelvis's position) at `seconds`.
void AddPoseKey(engine::AnimationClip& clip, float seconds, const HumanoidPose& pose);

/// A clip of `lengthSeconds` made by sampling `poseAt(seconds)` `keysPerSecond` times a second
/// (and at both ends): the figures' motions are functions of time, and dense keys let the
/// Animator's straight blends between them follow the curves.
std::shared_ptr<engine::AnimationClip> SampleClip(std::string name, float lengthSeconds, bool loop,
                                                  const std::function<HumanoidPose(float seconds)>& poseAt,
                                                  float keysPerSecond = 60.0f);

/// A pose the figure passes through at `seconds`.
struct TimedPose {
  float seconds = 0.0f;
  HumanoidPose pose;
};

/// The pose at `seconds` along `keys` (in time order): eased in and out between neighbours, so
/// a move made of a few key poses starts and settles smoothly; held outside them.
HumanoidPose EasedPoseAt(std::span<const TimedPose> keys, float seconds);

}  // namespace content
