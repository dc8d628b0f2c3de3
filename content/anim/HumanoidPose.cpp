/*
 * Builds whole-body poses and derives new ones by blending, mirroring or turning them, leaving the
 * source pose unchanged.
 */
#include "content/anim/HumanoidPose.h"

#include <utility>

#include "content/characters/HumanoidProportions.h"

namespace content {

HumanoidPose::HumanoidPose() : pelvisPosition(proportions::kPelvis) { rotations.fill(engine::IdentityQuat()); }

// Replaces the bone's rotation instead of adding to it, so a second Turn on one bone discards the
// first.
HumanoidPose& HumanoidPose::Turn(Bone bone, engine::Vec3 eulerDegrees) {
  (*this)[bone] = engine::EulerToQuat(eulerDegrees);
  return *this;
}

// Passes `t` on as given; the boss clips clamp theirs in Smooth first.
HumanoidPose Blend(const HumanoidPose& a, const HumanoidPose& b, float t) {
  HumanoidPose out;
  out.pelvisPosition = engine::Lerp(a.pelvisPosition, b.pelvisPosition, t);
  for (std::size_t i = 0; i < kBoneCount; ++i) out.rotations[i] = engine::Slerp(a.rotations[i], b.rotations[i], t);
  return out;
}

HumanoidPose Mirror(const HumanoidPose& pose) {
  // Reflecting x keeps a rotation's x part and negates its y and z parts.
  const auto reflect = [](engine::Quat q) { return engine::Quat(q.w, q.x, -q.y, -q.z); };
  HumanoidPose out;
  out.pelvisPosition = {-pose.pelvisPosition.x, pose.pelvisPosition.y, pose.pelvisPosition.z};
  const std::pair<Bone, Bone> sides[] = {{Bone::LeftUpperArm, Bone::RightUpperArm},
                                         {Bone::LeftLowerArm, Bone::RightLowerArm},
                                         {Bone::LeftUpperLeg, Bone::RightUpperLeg},
                                         {Bone::LeftLowerLeg, Bone::RightLowerLeg}};
  for (Bone middle : {Bone::Pelvis, Bone::Spine, Bone::Head}) out[middle] = reflect(pose[middle]);
  for (const auto& [left, right] : sides) {
    // Both sides read from `pose`, not `out`, so the swap needs no temporary.
    out[left] = reflect(pose[right]);
    out[right] = reflect(pose[left]);
  }
  return out;
}

HumanoidPose Turned(const HumanoidPose& pose, float yawDegrees) {
  // Every other bone hangs from the pelvis, so turning the pelvis about the model's origin turns
  // the whole figure.
  const engine::Quat turn = engine::AngleAxis(yawDegrees, {0.0f, 1.0f, 0.0f});
  HumanoidPose out = pose;
  // The position must swing too: at 90 degrees, a pelvis 0.3 along +z moves to 0.3 along +x.
  out.pelvisPosition = engine::Rotate(turn, pose.pelvisPosition);
  // Multiplying on the left turns about the model's vertical, after the pelvis's own lean, not
  // about its tilted axis.
  out[Bone::Pelvis] = turn * pose[Bone::Pelvis];
  return out;
}

}  // namespace content
