#pragma once
#include <array>
#include <cstddef>

#include "engine/math/Vec.h"

namespace content {

/// The bones of a figure, in the order of kHumanoidBoneNames.
enum class Bone : std::size_t {
  Pelvis, Spine, Head, LeftUpperArm, RightUpperArm, LeftLowerArm, RightLowerArm,
  LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg,
};
inline constexpr std::size_t kBoneCount = 11;

/// One whole-body pose at scale 1: the pelvis's place in the model and every bone's local
/// rotation. The clips are made by sampling poses, and every clip keys every bone, so any two
/// of them cross-fade cleanly.
struct HumanoidPose {
  engine::Vec3 pelvisPosition;
  std::array<engine::Quat, kBoneCount> rotations;

  /// Standing straight, arms and legs hanging: the figure as built.
  HumanoidPose();

  engine::Quat& operator[](Bone bone) { return rotations[static_cast<std::size_t>(bone)]; }
  const engine::Quat& operator[](Bone bone) const { return rotations[static_cast<std::size_t>(bone)]; }
  /// Sets a bone's rotation from Euler angles in degrees (x pitches a hanging limb back and
  /// tips an upright one forward, y turns towards +x, z rolls a hanging limb towards +x).
  HumanoidPose& Turn(Bone bone, engine::Vec3 eulerDegrees);
};

/// From `a` (t = 0) to `b` (t = 1): positions straight, rotations by the shorter arc.
HumanoidPose Blend(const HumanoidPose& a, const HumanoidPose& b, float t);

/// The mirror image across the figure's middle (left for right): a dodge right made from a
/// dodge left.
HumanoidPose Mirror(const HumanoidPose& pose);

/// The same pose turned `yawDegrees` about the model's vertical (positive turns +z towards +x):
/// for a figure whose model is itself turned the other way, as the chasers' are.
HumanoidPose Turned(const HumanoidPose& pose, float yawDegrees);

}  // namespace content
