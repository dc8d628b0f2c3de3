// Solid contacts: collision enter only for the layer pairs that meet, with contact points on the
// surface seen from each side; kinematic and static pairs included; child colliders telling both
// their own object and their body's.
#include <gmock/gmock.h>

#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;
using testing::ElementsAre;

namespace {

// One ball and floor pairing; meet is the outcome the layer matrix should give once the test has
// switched two layer pairs off.
struct LayerCase {
  int ballLayer;
  int floorLayer;
  bool meet;
};

class LayerMatrixTest : public PhysicsTest, public testing::WithParamInterface<LayerCase> {};

// Both sides keep a ContactLog, so one landing is checked twice: as the ball sees it and as the
// floor sees it. A pair that does not meet must leave both logs empty and let the ball drop past
// the floor.
TEST_P(LayerMatrixTest, ABallLandsOnlyOnAFloorWhoseLayerItMeets) {
  // Only 8 with 9 and 9 with 9 are switched off, and the first is given in one order only. The
  // case with the ball on 9 and the floor on 8 therefore checks that the matrix is symmetric, and
  // 8 with 8 that its neighbours are left alone.
  world().SetLayersCollide(8, 9, false);
  world().SetLayersCollide(9, 9, false);
  const LayerCase& c = GetParam();
  BoxCollider* floor = Floor();
  floor->gameObject().layer = c.floorLayer;
  auto* floorLog = floor->gameObject().AddComponent<ContactLog>();
  Rigidbody* ball = Ball("Ball", {0, 3, 0}, 0.5f);
  ball->gameObject().layer = c.ballLayer;
  auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
  StepSeconds(2.0f);

  if (!c.meet) {
    EXPECT_TRUE(ballLog->events.empty());
    EXPECT_TRUE(floorLog->events.empty());
    // Two seconds of free fall under ordinary gravity cover nearly 20 units, from y = 3 to about
    // -16, so -5 leaves a wide margin.
    EXPECT_LT(ball->transform().Position().y, -5.0f) << "fell through";
    return;
  }
  // Exactly one entry: resting on the floor for the remaining time must not log another hit.
  EXPECT_THAT(ballLog->events, ElementsAre("hit:Floor"));
  EXPECT_THAT(floorLog->events, ElementsAre("hit:Ball"));
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.02f);
  const auto& landed = ballLog->hits.front();
  ASSERT_FALSE(landed.contacts.empty());
  for (const ContactPoint& p : landed.contacts) {
    EXPECT_NEAR(p.point.y, 0.0f, 0.1f) << "on the floor's surface";
    // The normal points from the other collider towards the one being told, so the ball gets +y
    // here and the floor gets -y for the same landing.
    EXPECT_LT(glm::length(p.normal - Vec3(0, 1, 0)), 1e-3f) << "pushing the ball up";
    EXPECT_LT(p.separation, 0.01f);
  }
  // Relative velocity is the other side's minus one's own. The centre drops 2.5 units, from 3 to
  // 0.5, which gives about 7 units per second downwards, so the resting floor appears to rise at
  // +7.
  EXPECT_GT(landed.relativeVelocity.y, 5.0f) << "the floor comes at the ball at its falling speed";
  EXPECT_FALSE(landed.otherHasBody);
  EXPECT_LT(glm::length(floorLog->hits.front().contacts.front().normal - Vec3(0, -1, 0)), 1e-3f);
  EXPECT_TRUE(floorLog->hits.front().otherHasBody);
}

INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrixTest,
                         testing::Values(LayerCase{0, 0, true}, LayerCase{8, 9, false}, LayerCase{9, 8, false},
                                         LayerCase{8, 10, true}, LayerCase{9, 9, false}, LayerCase{8, 8, true}));

// Static means a collider with no Rigidbody at all, even when the test moves its transform; the
// other two differ only in the body's kinematic flag.
enum class Kind { Static, Kinematic, Dynamic };

struct PairCase {
  const char* story;
  Kind mover;
  Kind target;
  bool reported;
};

class SolidPairTest : public PhysicsTest, public testing::WithParamInterface<PairCase> {};

// Dynamic movers are driven by velocity and the others by writing their transform before each
// step. The pair stays pressed together after meeting, so a repeated enter would show up as a
// second entry.
TEST_P(SolidPairTest, BoxesPushedTogetherReportOneCollisionEnterEach) {
  const PairCase& c = GetParam();
  auto make = [&](const char* name, Vec3 at, Kind kind) {
    GameObject* object = Object(name, at);
    object->AddComponent<BoxCollider>();
    if (kind != Kind::Static) {
      Rigidbody* body = object->AddComponent<Rigidbody>();
      body->SetKinematic(kind == Kind::Kinematic);
      // There is no floor in this scene; without gravity a dynamic box stays at y = 1, level with
      // the other one.
      body->SetUseGravity(false);
    }
    return object->AddComponent<ContactLog>();
  };
  ContactLog* mover = make("Mover", {-3, 1, 0}, c.mover);
  ContactLog* target = make("Target", {0, 1, 0}, c.target);
  if (c.mover == Kind::Dynamic) mover->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  for (int step = 0; step < 40; ++step) {
    // The mover advances 0.1 per step, reaches x = -0.5 at step 25 and is held there, still
    // overlapping the target, for the rest of the 40 steps. A dynamic mover is left out because
    // writing its position would override the simulated motion.
    if (c.mover != Kind::Dynamic) mover->transform().localPosition.x = std::min(-3.0f + 0.1f * step, -0.5f);
    Step(1);
  }
  if (!c.reported) {
    EXPECT_TRUE(mover->events.empty()) << c.story;
    return;
  }
  EXPECT_THAT(mover->events, ElementsAre("hit:Target")) << c.story;
  EXPECT_THAT(target->events, ElementsAre("hit:Mover")) << c.story;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SolidPairTest,
    testing::Values(PairCase{"kinematic into kinematic", Kind::Kinematic, Kind::Kinematic, true},
                    PairCase{"kinematic into static", Kind::Kinematic, Kind::Static, true},
                    PairCase{"static moved into kinematic", Kind::Static, Kind::Kinematic, true},
                    PairCase{"dynamic into dynamic", Kind::Dynamic, Kind::Dynamic, true},
                    PairCase{"dynamic into static", Kind::Dynamic, Kind::Static, true},
                    PairCase{"static moved into static", Kind::Static, Kind::Static, false}));

TEST_F(PhysicsTest, AChaserTouchingTheRunnersFrontThrowsHimBackAlongMinusZ) {
  // The runner's failure direction is the unit vector from the first contact point to his body.
  GameObject* runner = Object("Runner", {0, 1, 0});
  runner->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* body = runner->AddComponent<CapsuleCollider>();
  body->radius = 0.4f;
  auto* log = runner->AddComponent<ContactLog>();
  GameObject* chaser = Object("Chaser", {0, 1, 3});
  chaser->AddComponent<Rigidbody>()->SetKinematic(true);
  chaser->AddComponent<SphereCollider>()->radius = 0.4f;
  // The spheres' and capsule's radii add up to 0.8, so from z = 3 the surfaces meet after about
  // 2.2 units, or 44 steps. Stopping at the first hit keeps the contact point at first touch; 80
  // is only a limit in case no hit comes.
  for (int step = 0; step < 80 && log->hits.empty(); ++step) {
    chaser->transform().localPosition.z -= 0.05f;
    Step(1);
  }
  ASSERT_EQ(log->hits.size(), 1u);
  const Vec3 point = log->hits.front().contacts.front().point;
  EXPECT_NEAR(point.z, 0.4f, 0.05f) << "where the two surfaces meet";
  // With the point at about (0, 1, 0.4) and the runner at (0, 1, 0), the difference normalises to
  // +z, and negating it gives the push from the contact towards his body, -z.
  const Vec3 direction = -glm::normalize(point - runner->transform().Position());
  EXPECT_LT(glm::length(direction - Vec3(0, 0, -1)), 0.05f);
}

// The root has a body but no collider of its own, so its log can only be filled by passing on the
// contact of the foot's collider.
TEST_F(PhysicsTest, AChildCollidersContactReachesItsObjectAndItsBodysObject) {
  Floor();
  // This log belongs to a separate object 20 units down, not to the floor the foot lands on; it
  // shows that contacts go only to the objects involved.
  auto* floorLog = Object("Watcher", {0, -20, 0})->AddComponent<ContactLog>();
  floorLog->gameObject().AddComponent<BoxCollider>();  // far away: never touched
  GameObject* root = Object("Boss", {0, 1, 0});
  root->AddComponent<Rigidbody>();
  auto* rootLog = root->AddComponent<ContactLog>();
  GameObject* foot = Object("Foot", {0, 0.5f, 0}, &root->transform());
  foot->AddComponent<SphereCollider>()->radius = 0.25f;
  auto* footLog = foot->AddComponent<ContactLog>();
  StepSeconds(1.0f);
  EXPECT_THAT(rootLog->events, ElementsAre("hit:Floor"));
  EXPECT_THAT(footLog->events, ElementsAre("hit:Floor"));
  EXPECT_TRUE(floorLog->events.empty());
}

TEST_F(PhysicsTest, TheOtherSideOfAContactIsTheColliderWithItsOwnObjectAndBody) {
  BoxCollider* floor = Floor();
  struct Seen final : Component {
    std::vector<std::string> seen;
    void OnCollisionEnter(const Collision& c) override {
      // Records three names in order: the object reported, the collider's object and the body's
      // object. For a child collider the first two are the hand, while the body belongs to the
      // parent, hence Hand/Hand/Boss.
      seen.push_back(c.gameObject->name + "/" + c.collider->gameObject().name + "/" +
                     (c.rigidbody ? c.rigidbody->gameObject().name : "none"));
    }
  };
  auto* seen = floor->gameObject().AddComponent<Seen>();
  GameObject* root = Object("Boss", {0, 1, 0});
  root->AddComponent<Rigidbody>();
  GameObject* hand = Object("Hand", {0, 0.5f, 0}, &root->transform());
  hand->AddComponent<SphereCollider>()->radius = 0.25f;
  StepSeconds(1.0f);
  EXPECT_THAT(seen->seen, ElementsAre("Hand/Hand/Boss"));
}

TEST_F(PhysicsTest, WornClothingIsATriggerThatTurnsSolidWhenItFliesOff) {
  // The boss's knock-back: the ragdoll turns physical, then each piece is detached keeping its
  // pose, made solid, spun and thrown.
  Floor();
  GameObject* runner = Object("Runner", {0, 1.5f, 0});
  GameObject* cap = Object("Cap", {0, 1.5f, 0}, &runner->transform());
  auto* mesh = cap->AddComponent<MeshCollider>();
  // A low pyramid, 0.4 square and 0.15 high, whose origin lies in its base.
  mesh->points = {{-0.2f, 0, -0.2f}, {0.2f, 0, -0.2f}, {-0.2f, 0, 0.2f}, {0.2f, 0, 0.2f}, {0, 0.15f, 0}};
  mesh->isTrigger = true;
  Rigidbody* piece = cap->AddComponent<Rigidbody>();
  piece->SetKinematic(true);
  auto* log = cap->AddComponent<ContactLog>();
  // Its centre is 0.1 from the cap's with a radius of 0.3, so the two overlap from the start and
  // nothing has to move to raise the trigger event.
  GameObject* chaser = Object("Chaser", {0, 1.5f, 0.1f});
  chaser->AddComponent<Rigidbody>()->SetKinematic(true);
  chaser->AddComponent<SphereCollider>()->radius = 0.3f;
  Step(3);
  EXPECT_EQ(log->events.front(), "enter:Chaser") << "worn, it is a trigger";

  const Vec3 direction{0, 0.65f, 1};
  // The body must be dynamic before the impulses below, since a kinematic one is not driven by
  // them. Detaching with the world pose kept makes the cap start its flight from where it was
  // worn.
  piece->SetKinematic(false);
  cap->transform().SetParent(nullptr, true);
  mesh->SetTrigger(false);
  piece->AddTorque(direction * 50.0f, ForceMode::Impulse);
  piece->AddForce(direction * 6.0f, ForceMode::Impulse);
  // The impulse shows in the velocity at once, before any step: (0, 0.65, 1) times 6 is (0, 3.9,
  // 6), which holds for a body of mass 1.
  EXPECT_LT(glm::length(piece->Velocity() - direction * 6.0f), 1e-4f);
  EXPECT_GT(piece->AngularVelocity().z, 1.0f);
  // The chaser still overlaps the cap, which is now solid; taking it out leaves the floor as the
  // thing to hit and keeps it from disturbing the throw.
  chaser->SetActive(false);
  StepSeconds(3.0f);
  // Spinning, it lands on a corner and may hop once before it lies flat.
  EXPECT_GE(log->Count("hit:Floor"), 1) << "solid now, it lands";
  EXPECT_LE(log->Count("hit:Floor"), 2) << "and does not bounce about";
  // The tolerance of 0.2 allows for the cap lying on a sloping side, where its origin sits about
  // 0.12 above the floor, as well as flat on its base.
  EXPECT_NEAR(cap->transform().Position().y, 0.0f, 0.2f) << "and rests on the floor";
  EXPECT_EQ(runner->transform().ChildCount(), 0);
}

}  // namespace
