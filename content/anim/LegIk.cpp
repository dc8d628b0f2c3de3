/*
 * Solves each leg as a two-bone chain in both directions: from a wanted ankle position to upper
 * and lower leg rotations, and from a pose back to ankle positions. Both start from the pelvis in
 * the pose, so its position and rotation must be final before solving; moving it afterwards
 * carries the ankles along.
 */
#include "content/anim/LegIk.h"

#include <algorithm>
#include <cmath>

#include "content/characters/HumanoidProportions.h"

namespace content {

namespace {

using engine::Quat;
using engine::Vec3;
namespace p = proportions;

struct LegBones {
  Bone upper, lower;
  Vec3 hip;  // in the pelvis
};

constexpr LegBones kLeft{Bone::LeftUpperLeg, Bone::LeftLowerLeg, p::Mirrored(p::kRightHip)};
constexpr LegBones kRight{Bone::RightUpperLeg, Bone::RightLowerLeg, p::kRightHip};

/// A two-bone chain from its root towards `target` (in the root's parent space), the middle
/// joint bending towards `pole`: the upper bone's rotation (its -y along the upper bone, its x
/// across the bend) and the lower bone's hinge rotation about its own x.
void SolveTwoBones(Vec3 target, Vec3 pole, float upperLength, float lowerLength, Quat& upper, Quat& lower) {
  const float reach = (upperLength + lowerLength) * 0.9995f;
  // Kept just short of straight and just beyond fully folded, so the triangle never goes flat. A
  // target farther off keeps its direction but not its distance.
  const float distance = std::clamp(glm::length(target), std::abs(upperLength - lowerLength) + 1e-4f, reach);
  const Vec3 along = glm::length(target) > 1e-6f ? glm::normalize(target) : Vec3(0.0f, -1.0f, 0.0f);
  Vec3 bend = pole - glm::dot(pole, along) * along;
  bend = glm::length(bend) > 1e-6f ? glm::normalize(bend) : Vec3(0.0f, 0.0f, 1.0f);
  const float cosUpper = (upperLength * upperLength + distance * distance - lowerLength * lowerLength) /
                         (2.0f * upperLength * distance);
  // Law of cosines at the root: bones of 0.4 and 0.4 with the target at 0.4 give 0.5, so 60
  // degrees, and the hinge then turns 120.
  const float angle = std::acos(std::clamp(cosUpper, -1.0f, 1.0f));
  const Vec3 joint = upperLength * (std::cos(angle) * along + std::sin(angle) * bend);

  const Vec3 y = -glm::normalize(joint);
  const Vec3 x = glm::normalize(glm::cross(bend, along));
  const Vec3 z = glm::cross(x, y);
  upper = glm::quat_cast(glm::mat3(x, y, z));
  // Both bones lie in the bend plane, so this has no x part and one turn about x is enough.
  const Vec3 rest = engine::Rotate(glm::inverse(upper), along * distance - joint);
  lower = engine::AngleAxis(glm::degrees(std::atan2(-rest.z, -rest.y)), {1.0f, 0.0f, 0.0f});
}

void PlaceAnkle(HumanoidPose& pose, const LegBones& leg, Vec3 ankle) {
  const Quat pelvis = pose[Bone::Pelvis];
  const Vec3 hip = pose.pelvisPosition + engine::Rotate(pelvis, leg.hip);
  const Quat toPelvis = glm::inverse(pelvis);
  // Forward is turned into the pelvis's frame too, so the knees keep to the model's +z when the
  // hips twist.
  SolveTwoBones(engine::Rotate(toPelvis, ankle - hip), engine::Rotate(toPelvis, Vec3(0.0f, 0.0f, 1.0f)), p::kUpperLeg,
                p::kLowerLeg, pose[leg.upper], pose[leg.lower]);
}

Vec3 AnkleOf(const HumanoidPose& pose, const LegBones& leg) {
  const Quat pelvis = pose[Bone::Pelvis];
  const Quat upper = pelvis * pose[leg.upper];
  const Quat lower = upper * pose[leg.lower];
  return pose.pelvisPosition + engine::Rotate(pelvis, leg.hip) + engine::Rotate(upper, Vec3(0.0f, -p::kUpperLeg, 0.0f)) +
         engine::Rotate(lower, Vec3(0.0f, -p::kLowerLeg, 0.0f));
}

}  // namespace

void PlaceAnkles(HumanoidPose& pose, const AnklePlacement& ankles) {
  PlaceAnkle(pose, kLeft, ankles.left);
  PlaceAnkle(pose, kRight, ankles.right);
}

AnklePlacement AnklesOf(const HumanoidPose& pose) { return {AnkleOf(pose, kLeft), AnkleOf(pose, kRight)}; }

}  // namespace content
