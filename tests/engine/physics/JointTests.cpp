// Character joints: twist and swing held within their limits, cone and hinge alike, and a
// humanoid ragdoll thrown by the full-size shot that flies, lands and comes to rest in one piece.
#include <cmath>

#include <gmock/gmock.h>

#include "PhysicsTestSupport.h"
#include "engine/physics/Ragdoll.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

struct LimitCase {
  const char* story;
  float low, high, swing1, swing2;
  Vec3 torque;          // world axes; the rod lies along +x, the twist axis
  float expectedDegrees;  // the twist about +x, or the swing away from +x
};

class JointLimitTest : public PhysicsTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(JointLimitTest, ATurnedRodStopsAtItsLimit) {
  const LimitCase& c = GetParam();
  GameObject* anchor = Object("Anchor", {0, 5, 0});
  anchor->AddComponent<BoxCollider>()->size = Vec3(0.4f);
  Rigidbody* fixed = anchor->AddComponent<Rigidbody>();
  fixed->SetKinematic(true);
  GameObject* rod = Object("Rod", {0, 5, 0});
  auto* capsule = rod->AddComponent<CapsuleCollider>();
  capsule->direction = 0;
  capsule->height = 1.0f;
  capsule->radius = 0.1f;
  capsule->center = {0.5f, 0, 0};
  Rigidbody* body = rod->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->angularDrag = 5.0f;
  auto* joint = rod->AddComponent<CharacterJoint>();
  joint->connectedBody = fixed;
  joint->axis = {1, 0, 0};
  joint->swingAxis = {0, 1, 0};
  joint->lowTwistLimit = c.low;
  joint->highTwistLimit = c.high;
  joint->swing1Limit = c.swing1;
  joint->swing2Limit = c.swing2;
  for (int step = 0; step < 150; ++step) {
    body->AddTorque(c.torque);
    Step(1);
  }
  const Quat turn = rod->transform().Rotation();
  float degrees;
  if (c.torque.x != 0.0f) {
    degrees = DeltaAngle(0.0f, glm::degrees(2.0f * std::atan2(turn.x, turn.w)));
  } else {
    degrees = glm::degrees(std::acos(std::clamp(glm::dot(Rotate(turn, Vec3(1, 0, 0)), Vec3(1, 0, 0)), -1.0f, 1.0f)));
  }
  EXPECT_NEAR(degrees, c.expectedDegrees, 6.0f) << c.story;
  EXPECT_LT(glm::length(rod->transform().Position() - Vec3(0, 5, 0)), 0.02f) << c.story << ": the joint held";
}

INSTANTIATE_TEST_SUITE_P(
    Limits, JointLimitTest,
    testing::Values(LimitCase{"cone, twist up to the high limit", -20, 70, 40, 40, {2, 0, 0}, 70},
                    LimitCase{"cone, twist down to the low limit", -20, 70, 40, 40, {-2, 0, 0}, -20},
                    LimitCase{"cone, swing about the swing axis", -20, 20, 40, 15, {0, 2, 0}, 40},
                    LimitCase{"cone, swing about the third axis", -20, 20, 40, 15, {0, 0, 2}, 15},
                    LimitCase{"hinge, bent to its high limit", 0, 120, 0, 0, {2, 0, 0}, 120},
                    LimitCase{"hinge, straight at its low limit", 0, 120, 0, 0, {-2, 0, 0}, 0},
                    LimitCase{"hinge, no swing", 0, 120, 0, 0, {0, 2, 0}, 0}));

}  // namespace

namespace {

/// The boss's landing: the first contact of any part after half a second of flight makes every
/// part 600 times heavier and strongly damped.
class Landing final : public Component {
 public:
  std::vector<Rigidbody*>* parts = nullptr;
  bool* landed = nullptr;

 protected:
  void OnCollisionEnter(const Collision&) override {
    if (*landed) return;
    *landed = true;
    for (Rigidbody* part : *parts) {
      part->SetMass(part->mass * 600.0f);
      part->SetAngularDrag(1.6f);
      part->SetDrag(2.0f);
    }
  }
};

TEST_F(PhysicsTest, AShotRagdollFliesLandsAndComesToRestInOnePiece) {
  Floor(0.0f, {200, 1, 400});
  for (int tile = 0; tile < 70; ++tile) {
    Object("PostLevel_" + std::to_string(tile + 1), {0, 0.05f, 4.0f + 2.0f * tile})->AddComponent<BoxCollider>()->size = {6, 0.1f, 2};
  }
  const float size = 2.0f;  // the boss is twice a chaser's size
  const HumanoidBones bones = Skeleton({0, 0.1f, 0}, size);
  Ragdoll boss = BuildRagdoll(HumanoidRagdollParts(bones, 40.0f), /*kinematic=*/true);
  ASSERT_EQ(boss.bodies.size(), 11u);
  ASSERT_EQ(boss.joints.size(), 10u);
  std::vector<Vec3> rest;
  for (CharacterJoint* joint : boss.joints) rest.push_back(joint->transform().localPosition);
  Step(5);

  for (Rigidbody* part : boss.bodies) part->SetKinematic(false);
  boss.bodies.front()->AddForce(Vec3(0, 0.65f, 1) * 564.0f, ForceMode::Impulse);
  bool landed = false;
  float lowest = 1e9f;
  float fastest = 0.0f;
  float widestGap = 0.0f;
  float restedAt = -1.0f;
  for (int step = 1; step <= 300 && restedAt < 0.0f; ++step) {
    Step(1);
    if (step == 25) {
      for (Rigidbody* part : boss.bodies) {
        auto* hook = part->gameObject().AddComponent<Landing>();
        hook->parts = &boss.bodies;
        hook->landed = &landed;
      }
    }
    float speeds = 0.0f;
    for (Rigidbody* part : boss.bodies) {
      const Vec3 p = part->transform().Position();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "step " << step;
      lowest = std::min(lowest, p.y);
      const float speed = glm::length(part->Velocity());
      fastest = std::max(fastest, speed);
      speeds += speed;
    }
    for (std::size_t j = 0; j < boss.joints.size(); ++j) {
      widestGap = std::max(widestGap, glm::length(boss.joints[j]->transform().localPosition - rest[j]));
    }
    if (landed && speeds <= 2.0f) restedAt = step * 0.02f;
  }
  EXPECT_TRUE(landed);
  ASSERT_GT(restedAt, 0.0f) << "still moving after six seconds";
  EXPECT_LT(restedAt, 5.0f);
  EXPECT_GT(boss.bodies.front()->transform().Position().z, 10.0f) << "it flew over the tiles";
  EXPECT_GT(lowest, 0.0f) << "no bone went through the tiles or the floor";
  EXPECT_LT(fastest, 100.0f) << "no part shot off";
  // The hit makes the limbs whip round faster than one step can follow: the world cuts those
  // steps into substeps so the bones stay together, and goes back to whole steps when calm.
  EXPECT_LT(widestGap, 0.04f * size) << "the joints held together";
  EXPECT_EQ(world().LastSubsteps(), 1);
}

}  // namespace
