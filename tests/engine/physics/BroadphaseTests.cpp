// What the world keeps apart to save work must change nothing it reports: the broadphase's
// trees of layers and kinds (pairs, rays, layers changed at run time), the static colliders the
// mirror only checks, and a sight sphere's overlap decided from bounds.
#include <functional>
#include <limits>
#include <string>

#include <btBulletDynamicsCommon.h>
#include <gmock/gmock.h>

#include "PhysicsTestSupport.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/TriggerOverlap.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

constexpr int kSight = 3, kRunner = 4, kCrowd = 5, kTiles = 6;
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

/// A chaser's sight sphere holding three balls, one each on the runner's, the crowd's and the
/// tiles' layers, over a row of static tiles; the sight sees the runner and the tiles' layer.
class SightOverLayersTest : public PhysicsTest {
 protected:
  SightOverLayersTest() {
    for (int a = 0; a < LayerMatrix::kLayers; ++a) {
      world().SetLayersCollide(kSight, a, a == kRunner || a == kTiles);
    }
    GameObject* chaser = Object("Chaser", {0, 1, 0});
    chaser->layer = kSight;
    chaser->AddComponent<Rigidbody>()->SetKinematic(true);
    sight = chaser->AddComponent<SphereCollider>();
    sight->isTrigger = true;
    sight->radius = 6.0f;
    log = chaser->AddComponent<ContactLog>();
    runner = Floating("Runner", {1, 1, 0});
    runner->gameObject().layer = kRunner;
    crowd = Floating("Crowd", {-1, 1, 0});
    crowd->gameObject().layer = kCrowd;
    Floating("Loose", {0, 1, 1})->gameObject().layer = kTiles;
    for (int i = 0; i < 3; ++i) {
      GameObject* tile = Object("Tile" + std::to_string(i), {2.0f * i, 0.05f, 3});
      tile->layer = kTiles;
      tile->AddComponent<BoxCollider>()->size = {2, 0.1f, 2};
    }
  }

  LayeredBroadphase& broadphase() { return static_cast<LayeredBroadphase&>(*world().BulletWorld().getBroadphase()); }
  int TreeOf(Rigidbody& body) { return broadphase().TreeOf(*world().BulletBodyOf(body)->getBroadphaseHandle()); }
  /// The enters and exits so far, not the stays.
  std::vector<std::string> Changes() const {
    std::vector<std::string> changes;
    for (const std::string& e : log->events) {
      if (e.rfind("stay:", 0) != 0) changes.push_back(e);
    }
    return changes;
  }

  SphereCollider* sight;
  ContactLog* log;
  Rigidbody* runner;
  Rigidbody* crowd;
};

TEST_F(SightOverLayersTest, TheSightSeesWhatTheMatrixAllowsWhileEachLayerAndKindKeepsItsOwnTree) {
  Step(1);
  EXPECT_THAT(Changes(), UnorderedElementsAre("enter:Runner", "enter:Loose", "enter:Tile0", "enter:Tile1", "enter:Tile2"))
      << "not the crowd";
  EXPECT_EQ(TreeOf(*runner), 2 * kRunner);
  EXPECT_EQ(TreeOf(*crowd), 2 * kCrowd);
  const btCollisionObject* tile = world().BulletObjectOf(*scene().Find("Tile0")->GetComponent<BoxCollider>());
  EXPECT_EQ(broadphase().TreeOf(*tile->getBroadphaseHandle()), 2 * kTiles + 1) << "the tiles' layer, static kind";
}

TEST_F(SightOverLayersTest, ALayerOrAMatrixChangedAtRunTimeMovesTheBodyAndFindsItsNewPairs) {
  Step(1);
  log->events.clear();
  crowd->gameObject().layer = kRunner;  // the crowd runs onto the pitch
  Step(1);
  EXPECT_EQ(TreeOf(*crowd), 2 * kRunner);
  EXPECT_THAT(Changes(), ElementsAre("enter:Crowd"));

  log->events.clear();
  GameObject* pads = Object("Pads", {1, 1.3f, 0}, &runner->transform());  // a collider of the runner's body
  pads->layer = kCrowd;
  pads->AddComponent<SphereCollider>()->radius = 0.2f;
  Step(1);
  EXPECT_EQ(TreeOf(*runner), LayeredBroadphase::kMixedTree) << "a body on two layers";
  EXPECT_THAT(Changes(), ElementsAre()) << "still seen, without a fresh enter";

  log->events.clear();
  world().SetLayersCollide(kSight, kRunner, false);
  Step(1);
  EXPECT_THAT(Changes(), UnorderedElementsAre("exit:Runner", "exit:Crowd"));
  log->events.clear();
  world().SetLayersCollide(kSight, kRunner, true);
  Step(1);
  EXPECT_THAT(Changes(), UnorderedElementsAre("enter:Runner", "enter:Crowd"));
}

TEST_F(SightOverLayersTest, AMaskedRayAnswersFromItsLayersTreesAlone) {
  const Ray down{{0, 10, 3}, {0, -1, 0}};
  auto hitName = [&](std::uint32_t mask, QueryTriggers triggers) {
    const auto hit = Raycast(scene(), down, kNoLimit, mask, triggers);
    return hit ? hit->gameObject()->name : std::string("none");
  };
  EXPECT_EQ(hitName(1u << kTiles, QueryTriggers::Ignore), "Tile0");
  EXPECT_EQ(hitName(1u << kSight, QueryTriggers::Collide), "Chaser");
  EXPECT_EQ(hitName(1u << kSight, QueryTriggers::Ignore), "none");
  EXPECT_EQ(hitName(1u << kRunner, QueryTriggers::Ignore), "none");

}

// A static collider the mirror only checks while it stands still must follow whatever changes.
struct HandChange {
  const char* story;
  std::function<void(GameObject& board, GameObject& stand)> change;
  float distance;  // along a ray down from y = 10 through the board, on the board's layer; -1: none
};

class StaticHandChangeTest : public PhysicsTest, public testing::WithParamInterface<HandChange> {};

TEST_P(StaticHandChangeTest, IsSyncedAtTheNextStep) {
  GameObject* stand = Object("Stand", {0, 0, 0});
  GameObject* board = Object("Board", {0, 1, 0}, &stand->transform());  // top face at y = 1.5
  board->layer = kTiles;
  board->AddComponent<BoxCollider>()->size = {2, 1, 2};
  auto distance = [&] {
    const auto hit = Raycast(scene(), Ray{{0, 10, 0}, {0, -1, 0}}, kNoLimit, 1u << kTiles, QueryTriggers::Ignore);
    return hit ? hit->distance : -1.0f;
  };
  Step(5);
  ASSERT_NEAR(distance(), 8.5f, 1e-3f);
  GetParam().change(*board, *stand);
  Step(1);
  EXPECT_NEAR(distance(), GetParam().distance, 1e-3f) << GetParam().story;
  Step(3);
  EXPECT_NEAR(distance(), GetParam().distance, 1e-3f) << GetParam().story << ", and it stays so";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticHandChangeTest,
    testing::Values(
        HandChange{"moved", [](GameObject& b, GameObject&) { b.transform().localPosition.y = 3.0f; }, 6.5f},
        HandChange{"its parent moved", [](GameObject&, GameObject& s) { s.transform().localPosition.y = -1.0f; }, 9.5f},
        HandChange{"scaled", [](GameObject& b, GameObject&) { b.transform().localScale = {1, 3, 1}; }, 7.5f},
        HandChange{"resized", [](GameObject& b, GameObject&) { b.GetComponent<BoxCollider>()->size.y = 2.0f; }, 8.0f},
        HandChange{"its centre moved", [](GameObject& b, GameObject&) { b.GetComponent<BoxCollider>()->center.y = 1.0f; }, 7.5f},
        HandChange{"moved to another layer", [](GameObject& b, GameObject&) { b.layer = kCrowd; }, -1.0f},
        HandChange{"made a trigger", [](GameObject& b, GameObject&) { b.GetComponent<BoxCollider>()->isTrigger = true; }, -1.0f},
        HandChange{"given a body", [](GameObject& b, GameObject&) { b.AddComponent<Rigidbody>()->SetKinematic(true); }, 8.5f},
        HandChange{"turned aside", [](GameObject& b, GameObject&) {
          b.transform().localRotation = glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)); }, 8.0f}));

// Sight sphere against a shape: bounds inside or clear decide at once, a shape across the surface
// goes to GJK; each case's answer is the exact one.
struct OverlapCase {
  const char* story;
  btVector3 at;  // the capsule's centre; the sphere of radius 2 stands at the origin
  bool overlaps;
};

class SphereOverlapTest : public testing::TestWithParam<OverlapCase> {};

TEST_P(SphereOverlapTest, MatchesTheGeometry) {
  const OverlapCase& c = GetParam();
  btSphereShape sphere(2.0f);
  btCapsuleShape capsule(0.2f, 1.0f);  // upright, 1.4 tall
  btTransform origin = btTransform::getIdentity();
  btTransform placed = btTransform::getIdentity();
  placed.setOrigin(c.at);
  EXPECT_EQ(TriggerOverlapAlgorithm::Overlap(sphere, origin, capsule, placed), c.overlaps) << c.story;
  EXPECT_EQ(TriggerOverlapAlgorithm::Overlap(capsule, placed, sphere, origin), c.overlaps) << c.story << ", sides swapped";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereOverlapTest,
    testing::Values(OverlapCase{"wholly inside", {0.5f, 0, 0}, true},
                    OverlapCase{"across the surface", {2.0f, 0, 0}, true},
                    OverlapCase{"its side just inside", {2.15f, 0, 0}, true},
                    OverlapCase{"its side just clear", {2.25f, 0, 0}, false},
                    OverlapCase{"its cap just inside, bounds' corner outside", {0, 2.6f, 0}, true},
                    OverlapCase{"its bounds' corner inside, the shape clear", {1.584f, 2.084f, 0}, false},
                    OverlapCase{"far away", {10, 0, 0}, false}));

}  // namespace
