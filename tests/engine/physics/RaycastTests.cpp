// Ray casts: masks, lengths and triggers; the closest hit; objects placed this frame; unbounded
// rays; bad rays; colliders that survive a reload.
#include <cmath>

#include <gmock/gmock.h>

#include "PhysicsTestSupport.h"
#include "engine/platform/Log.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Casts rays into small scenes of known size, so that each expected distance can be worked out by
// hand. A fixture stacks a trigger zone, a ball and a floor under one downward ray, and a table
// varies mask, length and trigger handling. The other tests move, reparent or reload colliders
// between casts, with a step or an explicit sync to bring the world up to date. These constants
// are layer numbers; a mask needs them shifted, as in 1u << kBall.
constexpr int kGround = 1, kBall = 2, kZone = 3, kEmpty = 5;

struct RayCase {
  const char* story;
  std::uint32_t mask;
  float length;
  QueryTriggers triggers;
  const char* hit;  // null: no hit
  float distance;
};

class RayTest : public PhysicsTest, public testing::WithParamInterface<RayCase> {
 protected:
  // Stacks three targets on the y axis with their tops at 6.5 (zone), 4.5 (ball) and 0 (floor).
  // From y = 10 they lie 3.5, 5.5 and 10 away, the distances used in the table.
  RayTest() {
    Floor()->gameObject().layer = kGround;
    GameObject* zone = Object("Zone", {0, 6, 0});
    zone->layer = kZone;
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    ball = Ball("Ball", {0, 4, 0}, 0.5f, /*kinematic=*/true);
    ball->gameObject().layer = kBall;
  }
  // Kept so that the test can check which body a hit reports.
  Rigidbody* ball;
};

TEST_P(RayTest, ADownwardRayFindsTheClosestColliderItMayHit) {
  const RayCase& c = GetParam();
  const auto hit = Raycast(scene(), Ray{{0, 10, 0}, {0, -1, 0}}, c.length, c.mask, c.triggers);
  if (!c.hit) {
    EXPECT_FALSE(hit.has_value()) << c.story;
    return;
  }
  ASSERT_TRUE(hit.has_value()) << c.story;
  EXPECT_EQ(hit->gameObject()->name, c.hit) << c.story;
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.story;
  // The ray points straight down with unit length, so the height of the hit is the start height
  // minus the distance.
  EXPECT_NEAR(hit->point.y, 10.0f - c.distance, 1e-3f) << c.story;
  EXPECT_LT(glm::length(hit->normal - Vec3(0, 1, 0)), 1e-3f) << c.story;
  // Zone and Floor have colliders but no Rigidbody, so their hits must carry a null body.
  EXPECT_EQ(hit->rigidbody, std::string(c.hit) == "Ball" ? ball : nullptr) << c.story;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
INSTANTIATE_TEST_SUITE_P(
    Cases, RayTest,
    testing::Values(RayCase{"triggers count by default", kAllLayers, kInf, QueryTriggers::Collide, "Zone", 3.5f},
                    RayCase{"triggers ignored", kAllLayers, kInf, QueryTriggers::Ignore, "Ball", 5.5f},
                    RayCase{"ground only", 1u << kGround, kInf, QueryTriggers::Collide, "Floor", 10.0f},
                    RayCase{"too short for the ground", 1u << kGround, 9.9f, QueryTriggers::Collide, nullptr, 0},
                    RayCase{"just long enough", 1u << kGround, 10.1f, QueryTriggers::Collide, "Floor", 10.0f},
                    RayCase{"ball or ground", (1u << kGround) | (1u << kBall), kInf, QueryTriggers::Collide, "Ball", 5.5f},
                    RayCase{"an empty layer", 1u << kEmpty, kInf, QueryTriggers::Collide, nullptr, 0},
                    RayCase{"no layers", 0u, kInf, QueryTriggers::Collide, nullptr, 0}));

TEST_F(PhysicsTest, RaysSeeObjectsPlacedThisFrameAndTilesLaidOutAfterCreation) {
  // Two units deep at the origin, the tile ends at z = 1, far from the ray at z = 30.
  GameObject* tile = Object("PostLevel_1", {0, 0, 0});
  tile->AddComponent<BoxCollider>()->size = {2, 0.1f, 2};
  const Ray down{{0, 5, 30}, {0, -1, 0}};
  EXPECT_FALSE(Raycast(scene(), down).has_value()) << "before the layout";
  tile->transform().SetPosition({0, 0, 30});
  // Carries the new position into the world without advancing the simulation; further down, a step
  // does the same job.
  world().SyncTransforms();
  auto hit = Raycast(scene(), down);
  ASSERT_TRUE(hit.has_value()) << "the world has not stepped, yet it answers";
  EXPECT_EQ(hit->gameObject(), tile);
  tile->transform().SetPosition({0, 0, 60});
  Step(1);
  // The old place must be empty as well: a stale copy of the collider at z = 30 would be hit here.
  EXPECT_FALSE(Raycast(scene(), down).has_value());
  EXPECT_TRUE(Raycast(scene(), Ray{{0, 5, 60}, {0, -1, 0}}).has_value());
}

TEST_F(PhysicsTest, AStaticColliderThatStoodStillForStepsStillFollowsItsCentreAndItsTransform) {
  BoxCollider* floor = Floor();  // top face at 0
  const Ray down{{0, 10, 0}, {0, -1, 0}};
  Step(5);  // standing still: the world leaves its object alone
  auto distance = [&] {
    const auto hit = Raycast(scene(), down);
    // -1 stands for a miss, so the distance checks fail plainly instead of reading an empty
    // result.
    return hit ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 10.0f, 1e-3f);
  // Raises the top face from 0 to 2, so the ray from y = 10 travels 8.
  floor->center = {0, 2, 0};  // only the centre moves, the transform stays
  Step(1);
  EXPECT_NEAR(distance(), 8.0f, 1e-3f);
  // Writes the field directly, so the world has to notice the change by itself. The top face is
  // now at 2 + 1 = 3 and the distance 7.
  floor->transform().localPosition.y += 1.0f;  // now the transform, the centre kept
  Step(1);
  EXPECT_NEAR(distance(), 7.0f, 1e-3f);
  Step(3);
  EXPECT_NEAR(distance(), 7.0f, 1e-3f) << "and it stays where it was put";
}

TEST_F(PhysicsTest, AnUnboundedRayReachesFarObjectsAndTheNearerOfTwoWins) {
  auto wall = [&](const char* name, float z) { Object(name, {0, 0, z})->AddComponent<BoxCollider>()->size = {4, 4, 1}; };
  // The far wall is created first, so picking the earliest collider instead of the closest would
  // fail.
  wall("Far", 5000.0f);
  wall("Near", 2500.0f);
  const auto hit = Raycast(scene(), Ray{{0, 0, 0}, {0, 0, 2}});  // the direction need not be unit
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->gameObject()->name, "Near");
  // The wall is 1 thick, so its front face is at 2500 - 0.5. The distance is in world units even
  // though the direction has length 2; counted in multiples of the direction it would be 1249.75.
  EXPECT_NEAR(hit->distance, 2499.5f, 0.05f);
  EXPECT_LT(glm::length(hit->normal - Vec3(0, 0, -1)), 5e-3f) << "Bullet's ray cast is iterative: close at 2.5 km";
  // The finger's ray asks for the largest float instead of infinity.
  const auto largest = Raycast(scene(), Ray{{0, 0, 0}, {0, 0, 1}}, std::numeric_limits<float>::max());
  ASSERT_TRUE(largest.has_value());
  EXPECT_EQ(largest->gameObject()->name, "Near");
  EXPECT_NEAR(largest->distance, 2499.5f, 0.05f);
}

// Both colliders hang under one kinematic body but keep separate layers, so a mask can pick out
// one part of it.
TEST_F(PhysicsTest, EachColliderOfABodyAnswersForItsOwnLayer) {
  GameObject* boss = Object("Boss", {0, 0, 0});
  boss->AddComponent<Rigidbody>()->SetKinematic(true);
  GameObject* head = Object("Head", {0, 2, 0}, &boss->transform());
  head->layer = 4;
  head->AddComponent<SphereCollider>()->radius = 0.3f;
  GameObject* chest = Object("Chest", {0, 1, 0}, &boss->transform());
  chest->layer = 6;
  chest->AddComponent<BoxCollider>()->size = Vec3(0.6f);
  const Ray down{{0, 10, 0}, {0, -1, 0}};
  // The head lies above the chest on this ray, so the chest is reached only because the mask
  // leaves out layer 4.
  EXPECT_EQ(Raycast(scene(), down, kInf, 1u << 6)->gameObject(), chest);
  EXPECT_EQ(Raycast(scene(), down, kInf, 1u << 4)->gameObject(), head);
  // The chest has no Rigidbody itself; the hit names the one on its parent.
  EXPECT_EQ(Raycast(scene(), down, kInf, 1u << 6)->rigidbody, boss->GetComponent<Rigidbody>());
  // An animated bone moves its collider within the body.
  head->transform().localPosition = {3, 2, 0};
  // The bone was moved through its local position, and this step brings its collider along within
  // the body.
  Step(1);
  EXPECT_FALSE(Raycast(scene(), down, kInf, 1u << 4).has_value());
  EXPECT_EQ(Raycast(scene(), Ray{{3, 10, 0}, {0, -1, 0}}, kInf, 1u << 4)->gameObject(), head);
}

TEST_F(PhysicsTest, BadRaysAreRefusedWithAWarning) {
  Floor();
  int warnings = 0;
  // The sink is shared by the whole program and refers to the local counter, so it must be reset
  // before this test returns.
  Log::SetSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning ? 1 : 0; });
  EXPECT_FALSE(Raycast(scene(), Ray{{0, 5, 0}, {0, 0, 0}}).has_value());
  EXPECT_FALSE(Raycast(scene(), Ray{{std::nanf(""), 5, 0}, {0, -1, 0}}).has_value());
  EXPECT_FALSE(Raycast(scene(), Ray{{0, 5, 0}, {0, -1, 0}}, std::nanf("")).has_value());
  EXPECT_FALSE(Raycast(scene(), Ray{{0, 5, 0}, {0, -1, 0}}, -1.0f).has_value());
  Log::ResetSink();
  // Four casts are refused but three warnings are expected, so a warning for each of them would
  // fail here.
  EXPECT_EQ(warnings, 3);
  // The same floor answers a valid ray, which shows that the misses above came from the rays and
  // not from the scene.
  EXPECT_TRUE(Raycast(scene(), Ray{{0, 5, 0}, {0, -1, 0}}).has_value());
}

TEST_F(PhysicsTest, ACollidersObjectThatSurvivesAReloadKeepsColliding) {
  GameObject* keeper = Object("Keeper", {0, 0, 0});
  keeper->AddComponent<BoxCollider>();
  keeper->SetSurvivesReload(true);
  Object("Leaver", {0, 0, 10})->AddComponent<BoxCollider>();
  // Lets both colliders take part in the world before the reload, so that one has to be kept and
  // the other removed.
  Step(2);
  Reload();
  Step(2);
  const auto hit = Raycast(scene(), Ray{{0, 5, 0}, {0, -1, 0}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->gameObject()->name, "Keeper");
  // The leaver's collider must go with its object; one left behind in the world would still stop
  // this ray.
  EXPECT_FALSE(Raycast(scene(), Ray{{0, 5, 10}, {0, -1, 0}}).has_value());
}

}  // namespace
