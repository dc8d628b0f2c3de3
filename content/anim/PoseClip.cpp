/*
 * Turns poses into animation clips by calling a pose function at even steps and keying each
 * result. The eased key-pose lookup can serve as that function, so a few hand-set poses become a
 * densely keyed clip.
 */
#include "content/anim/PoseClip.h"

#include <algorithm>
#include <cmath>

#include "content/characters/HumanoidBoneNames.h"

namespace content {

void AddPoseKey(engine::AnimationClip& clip, float seconds, const HumanoidPose& pose) {
  clip.AddPositionKey(kBonePelvis, seconds, pose.pelvisPosition);
  for (std::size_t i = 0; i < kBoneCount; ++i) clip.AddRotationKey(kHumanoidBoneNames[i], seconds, pose.rotations[i]);
}

std::shared_ptr<engine::AnimationClip> SampleClip(std::string name, float lengthSeconds, bool loop,
                                                  const std::function<HumanoidPose(float seconds)>& poseAt,
                                                  float keysPerSecond) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = std::move(name);
  clip->lengthSeconds = lengthSeconds;
  clip->loop = loop;
  // Rounded up, so keys are never sparser than asked: 0.46 s at 60 gives 28 intervals and 29 keys.
  // At least one interval keeps the division below valid for a zero length.
  const int intervals = std::max(1, static_cast<int>(std::ceil(lengthSeconds * keysPerSecond)));
  for (int k = 0; k <= intervals; ++k) {
    const float seconds = lengthSeconds * static_cast<float>(k) / static_cast<float>(intervals);
    AddPoseKey(*clip, seconds, poseAt(seconds));
  }
  return clip;
}

HumanoidPose EasedPoseAt(std::span<const TimedPose> keys, float seconds) {
  if (keys.empty()) return {};
  if (seconds <= keys.front().seconds) return keys.front().pose;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (seconds > keys[i].seconds) continue;
    const float span = keys[i].seconds - keys[i - 1].seconds;
    const float t = span > 0.0f ? (seconds - keys[i - 1].seconds) / span : 1.0f;
    // Smoothstep: a quarter of the way in time is 0.156 of the way in pose, and the motion comes
    // to rest at each key.
    return Blend(keys[i - 1].pose, keys[i].pose, t * t * (3.0f - 2.0f * t));
  }
  return keys.back().pose;
}

}  // namespace content
