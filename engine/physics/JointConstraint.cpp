#include "engine/physics/JointConstraint.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/WorldPose.h"

namespace engine {

namespace {

// Joints whose two swing limits are both below this (degrees) are hinges about the twist axis:
// the cone-twist constraint turns rigid with spans that small.
constexpr float kHingeSwingDegrees = 3.0f;

/// A unit basis whose first axis is `axis` and second as close to `swing` as it can be.
btMatrix3x3 JointBasis(Vec3 axis, Vec3 swing) {
  const Vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(1, 0, 0);
  Vec3 y = swing - x * glm::dot(swing, x);
  if (glm::length(y) < 1e-6f) y = std::fabs(x.y) < 0.9f ? glm::cross(Vec3(0, 1, 0), x) : glm::cross(Vec3(1, 0, 0), x);
  y = glm::normalize(y);
  const Vec3 z = glm::cross(x, y);
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

}  // namespace

std::unique_ptr<btTypedConstraint> MakeJointConstraint(const CharacterJoint& joint, btRigidBody& a, btRigidBody& b) {
  const WorldPose pose = ReadWorldPose(joint.transform());
  const Vec3 anchor = pose.position + Rotate(pose.rotation, joint.anchor * pose.scale);
  const btMatrix3x3 basis = JointBasis(Rotate(pose.rotation, joint.axis), Rotate(pose.rotation, joint.swingAxis));
  const btTransform jointWorld(basis, bullet::ToBt(anchor));
  const btTransform frameA = a.getWorldTransform().inverse() * jointWorld;
  const btTransform frameB = b.getWorldTransform().inverse() * jointWorld;
  const float low = glm::radians(std::min(joint.lowTwistLimit, joint.highTwistLimit));
  const float high = glm::radians(std::max(joint.lowTwistLimit, joint.highTwistLimit));

  if (std::fabs(joint.swing1Limit) < kHingeSwingDegrees && std::fabs(joint.swing2Limit) < kHingeSwingDegrees) {
    // Bullet's hinge turns about the frame's third axis: reorder (twist, swing, third) to
    // (swing, third, twist), still right-handed. Its angle then reads as our twist.
    const btMatrix3x3 reorder(0, 0, 1, 1, 0, 0, 0, 1, 0);
    const btTransform hingeA(frameA.getBasis() * reorder, frameA.getOrigin());
    const btTransform hingeB(frameB.getBasis() * reorder, frameB.getOrigin());
    auto hinge = std::make_unique<btHingeConstraint>(a, b, hingeA, hingeB, false);
    hinge->setLimit(low, high);
    return hinge;
  }
  // The cone-twist limit is symmetric; an asymmetric twist range turns B's frame to the middle of
  // the range.
  btTransform twistedB = frameB;
  twistedB.setBasis(frameB.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), 0.5f * (low + high))));
  auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, twistedB);
  // Bullet's first swing span turns about the frame's z axis, its second about y.
  cone->setLimit(glm::radians(std::fabs(joint.swing2Limit)), glm::radians(std::fabs(joint.swing1Limit)),
                 0.5f * (high - low));
  return cone;
}

}  // namespace engine
