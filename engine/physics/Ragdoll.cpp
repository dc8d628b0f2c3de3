#include "engine/physics/Ragdoll.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/WorldPose.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// A fallen limb lying on the ground neither rolls on nor turns on the spot...
constexpr float kLimbRollingFriction = 0.05f;  // metres
// ...and once the whole body has lain still this long it sleeps: its joints left to the solver
// would keep nudging a limb that hangs off the ground for seconds.
constexpr float kLimbSleepDelay = 0.3f;  // seconds
// Still, for a jointed limb, is turning slower than this: the joints' solver keeps a lying body
// trembling at a few hundredths of a radian per second.
constexpr float kLimbSleepTurnSpeed = 0.3f;  // radians per second

// The head, light and round on a loose neck, would swing on it for seconds where the body lies.
constexpr float kHeadAngularDrag = 5.0f;  // per second

// Signs are ignored and ties go to the earlier axis: (0, -0.3, 0) gives 1, and (1, 1, 0) gives 0.
int LongestAxis(Vec3 v) {
  const Vec3 a = glm::abs(v);
  return a.x >= a.y && a.x >= a.z ? 0 : a.y >= a.z ? 1 : 2;
}

}  // namespace

Ragdoll BuildRagdoll(std::span<const RagdollPart> parts, bool kinematic) {
  Ragdoll ragdoll;
  std::vector<const Transform*> built;
  for (const RagdollPart& part : parts) {
    if (!part.bone) {
      Log::Warning("ragdoll part without a bone skipped");
      continue;
    }
    GameObject& object = part.bone->gameObject();
    auto* body = object.AddComponent<Rigidbody>();
    body->mass = part.mass;
    body->angularDrag = part.angularDrag;
    body->rollingFriction = kLimbRollingFriction;
    body->sleepDelay = kLimbSleepDelay;
    body->sleepTurnSpeed = kLimbSleepTurnSpeed;
    body->SetKinematic(kinematic);

    auto* capsule = object.AddComponent<CapsuleCollider>();
    capsule->direction = LongestAxis(part.tip);
    capsule->radius = part.radius;
    capsule->height = glm::length(part.tip);
    capsule->center = part.tip * 0.5f;
    ragdoll.bodies.push_back(body);
    built.push_back(part.bone);

    if (!part.joinedTo) continue;
    Rigidbody* parent = nullptr;
    for (std::size_t i = 0; i + 1 < built.size(); ++i) {
      if (built[i] == part.joinedTo) parent = ragdoll.bodies[i];
    }
    if (!parent) {
      Log::Warning("ragdoll part '" + object.name + "' is joined to a bone not built before it; left unjoined");
      continue;
    }
    auto* joint = object.AddComponent<CharacterJoint>();
    joint->connectedBody = parent;
    const bool alongLimb = glm::length(part.twistAxis) < 1e-6f;
    joint->axis = alongLimb ? (glm::length(part.tip) > 1e-6f ? glm::normalize(part.tip) : Vec3(0, 1, 0)) : part.twistAxis;
    joint->swingAxis = part.swingAxis;
    joint->lowTwistLimit = part.lowTwistLimit;
    joint->highTwistLimit = part.highTwistLimit;
    joint->swing1Limit = part.swing1Limit;
    joint->swing2Limit = part.swing2Limit;
    ragdoll.joints.push_back(joint);
  }
  return ragdoll;
}

namespace {

struct Limits {
  float lowTwist, highTwist, swing1, swing2;
};

/// `world` seen from `bone`'s axes.
Vec3 ToBoneAxes(const Transform& bone, Vec3 world) { return Rotate(glm::inverse(ReadWorldPose(bone).rotation), world); }

}  // namespace

std::vector<RagdollPart> HumanoidRagdollParts(const HumanoidBones& b, float totalMass, float thickness) {
  std::vector<RagdollPart> parts;
  if (!b.pelvis) {
    Log::Warning("a humanoid ragdoll needs a pelvis");
    return parts;
  }
  const Vec3 forward = Rotate(ReadWorldPose(*b.pelvis).rotation, Vec3(0, 0, 1));
  // The next bone's origin in this bone's space, or the previous limb carried on.
  auto tipTo = [](const Transform* next) { return next ? next->localPosition : Vec3(0.0f); };
  auto carryOn = [](const Transform& bone, const Transform* upper, float proportion) {
    if (!upper) return Vec3(0, 0.2f, 0);
    const Vec3 upperWorld = Rotate(ReadWorldPose(*upper).rotation, bone.localPosition);
    return ToBoneAxes(bone, upperWorld) * proportion;
  };
  auto add = [&](Transform* bone, Transform* joinedTo, Vec3 tip, float radius, float massShare, Vec3 twistAxis,
                 Vec3 swingAxis, Limits limits) {
    if (!bone) return;
    RagdollPart part;
    part.bone = bone;
    part.joinedTo = joinedTo;
    part.tip = tip;
    part.radius = radius * thickness;
    part.mass = totalMass * massShare;
    part.twistAxis = twistAxis;
    part.swingAxis = swingAxis;
    part.lowTwistLimit = limits.lowTwist;
    part.highTwistLimit = limits.highTwist;
    part.swing1Limit = limits.swing1;
    part.swing2Limit = limits.swing2;
    parts.push_back(part);
  };
  auto length = [](Vec3 v) { return glm::length(v); };
  // Elbows bend the hand forward, knees the foot backward, about the axis across the limb.
  auto hingeAxis = [&](const Transform& bone, Vec3 tip, bool knee) {
    const Vec3 across = glm::cross(knee ? ToBoneAxes(bone, forward) : tip, knee ? tip : ToBoneAxes(bone, forward));
    return glm::length(across) > 1e-6f ? glm::normalize(across) : Vec3(1, 0, 0);
  };
  const Limits spine{-15, 15, 20, 20}, neck{-40, 40, 30, 30}, shoulder{-60, 60, 70, 70}, hip{-20, 20, 50, 30};
  const Limits hinge{0, 140, 0, 0};

  const Vec3 pelvisTip = b.spine ? tipTo(b.spine) : Vec3(0, 0.2f, 0);
  add(b.pelvis, nullptr, pelvisTip, 0.6f * length(pelvisTip), 0.20f, {}, {}, {});
  if (b.spine) {
    const Vec3 spineTip = b.head ? tipTo(b.head) : pelvisTip;
    add(b.spine, b.pelvis, spineTip, 0.4f * length(spineTip), 0.25f, {}, ToBoneAxes(*b.spine, forward), spine);
    if (b.head) {
      const Vec3 headTip = ToBoneAxes(*b.head, Rotate(ReadWorldPose(*b.spine).rotation, glm::normalize(spineTip))) *
                           (0.6f * length(spineTip));
      add(b.head, b.spine, headTip, 0.45f * length(headTip), 0.08f, {}, ToBoneAxes(*b.head, forward), neck);
      parts.back().angularDrag = kHeadAngularDrag;
    }
  }
  auto limb = [&](Transform* upper, Transform* lower, Transform* joinedTo, float upperShare, float lowerShare,
                  float thick, Limits top, bool leg) {
    if (!upper) return;
    const Vec3 upperTip = lower ? tipTo(lower) : Vec3(0, -0.3f, 0);
    add(upper, joinedTo, upperTip, thick * length(upperTip), upperShare, {}, ToBoneAxes(*upper, forward), top);
    if (!lower) return;
    const Vec3 lowerTip = carryOn(*lower, upper, 0.9f);
    add(lower, upper, lowerTip, 0.85f * thick * length(upperTip), lowerShare, hingeAxis(*lower, lowerTip, leg),
        glm::normalize(lowerTip), hinge);
  };
  limb(b.leftUpperArm, b.leftLowerArm, b.spine, 0.04f, 0.03f, 0.2f, shoulder, false);
  limb(b.rightUpperArm, b.rightLowerArm, b.spine, 0.04f, 0.03f, 0.2f, shoulder, false);
  limb(b.leftUpperLeg, b.leftLowerLeg, b.pelvis, 0.10f, 0.065f, 0.22f, hip, true);
  limb(b.rightUpperLeg, b.rightLowerLeg, b.pelvis, 0.10f, 0.065f, 0.22f, hip, true);
  return parts;
}

}  // namespace engine
