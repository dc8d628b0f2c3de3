// Rigid bodies: drag, impulses, run-time switches of kind and mass, bodies added mid-game,
// hand-made teleports, interpolation, and bad values refused at the door.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gmock/gmock.h>

#include "engine/platform/Log.h"
#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Exercises rigid bodies through the shared physics fixture, whose fixed step is 0.02 s: a test
// places bodies, changes them through fields or setters, steps the world and compares transforms
// and velocities with worked figures. Parameterised suites cover drag, throws and refused input,
// where a table row supplies the numbers or the bad call. The single tests cover changes made
// while the world is running, such as switching kind, gaining mass, being moved by hand or being
// added late. Warnings are counted through a log sink that lives for one scope.
struct DragCase {
  float drag;
  float angularDrag;
};

class DragTest : public PhysicsTest, public testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, EachStepDividesTheVelocityByOnePlusDragTimesTheStep) {
  Rigidbody* body = Floating("Puck", {0, 5, 0});
  body->drag = GetParam().drag;
  body->angularDrag = GetParam().angularDrag;
  body->SetVelocity({10, 0, -4});
  body->SetAngularVelocity({0, 5, 0});
  // With drag 2 each step divides by 1.04, so 25 steps leave about 0.375 of the speed: 10 becomes
  // 3.75 and -4 becomes -1.5. Angular drag 1.6 divides by 1.032 and takes a spin of 5 to about
  // 2.3.
  const int steps = 25;
  Step(steps);
  const float linear = std::pow(1.0f / (1.0f + GetParam().drag * 0.02f), steps);
  const float angular = std::pow(1.0f / (1.0f + GetParam().angularDrag * 0.02f), steps);
  EXPECT_NEAR(body->Velocity().x, 10.0f * linear, 1e-4f);
  EXPECT_NEAR(body->Velocity().z, -4.0f * linear, 1e-4f);
  EXPECT_NEAR(body->AngularVelocity().y, 5.0f * angular, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         testing::Values(DragCase{0.0f, 0.0f}, DragCase{0.5f, 0.05f}, DragCase{2.0f, 1.6f},
                                         DragCase{10.0f, 3.0f}));

// The failure and knock-back figures of the runner and the boss: a kinematic part turned dynamic
// and pushed at once must carry exactly impulse / mass.
struct ImpulseCase {
  const char* story;
  Vec3 direction;
  float factor;
  bool lift;  // the runner's throw adds world up before the factor
  Vec3 impulse;
};

class ImpulseTest : public PhysicsTest, public testing::WithParamInterface<ImpulseCase> {};

TEST_P(ImpulseTest, AThrownPartCarriesImpulseOverMass) {
  const ImpulseCase& c = GetParam();
  Rigidbody* part = Ball("Part", {0, 3, 0}, 0.25f, /*kinematic=*/true);
  part->SetMass(2.0f);
  // With gravity on, the step after the throw would add 9.81 * 0.02, about 0.2 downwards, and hide
  // whether the impulse was kept exactly.
  part->SetUseGravity(false);
  // Lets the world simulate the part as kinematic first, so the switch below changes a body that
  // is already in use.
  Step(2);
  part->SetKinematic(false);
  // Pushed straight after the switch with no step between, so the body must have its real mass
  // back by now. For the first row, ((0, 0, -1) + (0, 1, 0)) * 0.7 is (0, 0.7, -0.7), and over 2
  // kg the velocity is (0, 0.35, -0.35).
  part->AddForce((c.direction + (c.lift ? Vec3(0, 1, 0) : Vec3(0))) * c.factor, ForceMode::Impulse);
  EXPECT_NEAR(glm::length(part->Velocity() - c.impulse / 2.0f), 0.0f, 1e-4f) << c.story;
  Step(1);
  EXPECT_NEAR(glm::length(part->Velocity() - c.impulse / 2.0f), 0.0f, 1e-4f) << c.story << ", after a step";
}

// The last column is written out by hand as a check on the order of the sums. Because the lift is
// added before the factor, a tackle ten times as strong still rises by the bare factor: ((0, 0,
// -10) + (0, 1, 0)) * 0.7 = (0, 0.7, -7).
INSTANTIATE_TEST_SUITE_P(
    Throws, ImpulseTest,
    testing::Values(ImpulseCase{"chaser contact, pelvis", {0, 0, -1}, 0.7f, true, {0, 0.7f, -0.7f}},
                    ImpulseCase{"chaser contact, jointed part", {0, 0, -1}, 0.5f, true, {0, 0.5f, -0.5f}},
                    ImpulseCase{"chaser contact, clothing", {0, 0, -1}, 1.0f, true, {0, 1, -1}},
                    ImpulseCase{"boss tackle, pelvis", {0, 0, -10}, 0.7f, true, {0, 0.7f, -7}},
                    ImpulseCase{"boss tackle, jointed part", {0, 0, -10}, 0.5f, true, {0, 0.5f, -5}},
                    ImpulseCase{"boss tackle, clothing", {0, 0, -10}, 1.0f, true, {0, 1, -10}},
                    ImpulseCase{"shot without balls", {0, 0.65f, 1}, 60.0f, false, {0, 39, 60}},
                    ImpulseCase{"shot at full size", {0, 0.65f, 1}, 564.0f, false, {0, 366.6f, 564}}));

TEST_F(PhysicsTest, ATorqueImpulseTurnsABodyThroughItsInertiaUpToItsSpinLimit) {
  // A solid ball's inertia is 2/5 m r^2: the clothing torque (0, 0, -50) on 2 kg of radius 0.5
  // spins it at -50 / 0.2 = -250 rad/s about z, if its limit allows.
  Rigidbody* free = Floating("Free", {0, 3, 0}, 0.5f);
  free->SetMass(2.0f);
  // Raised before the torque is applied, because the limit holds at the moment of the push, as the
  // second ball shows without a step.
  free->maxAngularVelocity = 1000.0f;
  free->AddTorque({0, 0, -50}, ForceMode::Impulse);
  EXPECT_NEAR(free->AngularVelocity().z, -250.0f, 1e-2f);
  EXPECT_NEAR(free->AngularVelocity().x, 0.0f, 1e-3f);
  Rigidbody* limited = Floating("Limited", {5, 3, 0}, 0.5f);
  limited->SetMass(2.0f);
  limited->AddTorque({0, 0, -50}, ForceMode::Impulse);
  EXPECT_NEAR(limited->AngularVelocity().z, -50.0f, 1e-4f) << "50 rad/s unless told otherwise";
  Step(5);
  // The default angular drag of 0.05 divides by 1.001 in each step, so after five steps the free
  // ball turns at about -248.8.
  EXPECT_NEAR(free->AngularVelocity().z, -250.0f * std::pow(1.0f / (1.0f + 0.05f * 0.02f), 5), 1e-2f);
  // Drag moves the spin towards zero, so it may be above -50 but must not pass the limit.
  EXPECT_GE(limited->AngularVelocity().z, -50.0f);
}

TEST_F(PhysicsTest, AKinematicBodyIgnoresPushesAndFollowsItsTransform) {
  Rigidbody* body = Ball("Mover", {0, 2, 0}, 0.5f, /*kinematic=*/true);
  // The push is dropped and not stored, or the ten steps that follow would carry the body upwards.
  body->AddForce({0, 100, 0}, ForceMode::Impulse);
  Step(10);
  EXPECT_EQ(body->transform().Position(), Vec3(0, 2, 0)) << "no gravity, no impulse";
  // A kinematic body takes its place from its transform, so one step later it is still where it
  // was put.
  body->transform().SetPosition({3, 2, 0});
  Step(1);
  EXPECT_EQ(body->transform().Position(), Vec3(3, 2, 0));
}

TEST_F(PhysicsTest, ABodySwitchedToDynamicFallsAndSwitchedBackHoldsItsPlace) {
  Floor();
  Rigidbody* body = Ball("Ragdoll part", {0, 5, 0}, 0.5f, /*kinematic=*/true);
  Step(10);
  EXPECT_FLOAT_EQ(body->transform().Position().y, 5.0f);
  body->SetKinematic(false);
  Step(25);  // half a second of free fall: 1.2 m
  // The exact fall is 0.5 * 9.81 * 0.25 = 1.23. Adding up 25 discrete steps comes to slightly
  // more, about 1.28, which the tolerance of 0.1 allows for.
  EXPECT_NEAR(body->transform().Position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(body->Velocity().y, -4.0f);
  body->SetKinematic(true);
  const float held = body->transform().Position().y;
  // Read without a step between: the switch itself clears the velocity, so none of the fall is
  // left over.
  EXPECT_EQ(body->Velocity(), Vec3(0.0f));
  Step(10);
  EXPECT_FLOAT_EQ(body->transform().Position().y, held);
}

TEST_F(PhysicsTest, ARigidBodyAddedMidGameDropsAndLandsOnTheFloor) {
  // The shot ball: grown to twice its size, it becomes a free body at the impact.
  Floor();
  GameObject* ball = Object("Ball", {0, 2, 0});
  // The collider's radius is multiplied by the object's scale, 0.25 * 2 = 0.5, and that is the
  // height at which the ball comes to rest.
  ball->transform().localScale = Vec3(2.0f);
  ball->AddComponent<SphereCollider>()->radius = 0.25f;
  Step(10);
  EXPECT_FLOAT_EQ(ball->transform().Position().y, 2.0f) << "a static collider stays";
  Rigidbody* body = ball->AddComponent<Rigidbody>();
  // Three seconds, while the drop of 1.5 takes about 0.55 s; the rest is time for the ball to
  // settle.
  Step(150);
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.02f) << "resting on its scaled radius";
  EXPECT_LT(glm::length(body->Velocity()), 0.05f);
}

TEST_F(PhysicsTest, ColliderOnAChildBelongsToTheNearestBodyAbove) {
  Floor();
  GameObject* root = Object("Root", {0, 3, 0});
  Rigidbody* body = root->AddComponent<Rigidbody>();
  GameObject* limb = Object("Limb", {1, 3, 0}, &root->transform());
  auto* box = limb->AddComponent<BoxCollider>();
  box->size = {0.5f, 0.5f, 0.5f};
  // The link to the body is already there before the first step.
  EXPECT_EQ(box->AttachedRigidbody(), body);
  Step(150);
  // The body came down on its child's box.
  EXPECT_NEAR(limb->transform().Position().y, 0.25f, 0.03f);
  // The root ends level with the limb although the box sits one unit to its side, so the body came
  // down without tipping.
  EXPECT_NEAR(root->transform().Position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsTest, AHeavierDraggedBodyStopsSoonerButKeepsItsVelocityAtTheChange) {
  // The boss's landing: the first contact makes each part 600 times heavier, drag 2, angular
  // drag 1.6.
  Floor();
  // The two sliders start alike and 10 units apart in z, so they cannot touch and differ only in
  // what is changed after the fifth step.
  auto slider = [&](const char* name, float z) {
    GameObject* object = Object(name, {0, 0.25f, z});
    object->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    Rigidbody* body = object->AddComponent<Rigidbody>();
    body->SetVelocity({8, 0, 0});
    return body;
  };
  Rigidbody* plain = slider("Plain", -5);
  Rigidbody* landed = slider("Landed", 5);
  Step(5);
  const Vec3 before = landed->Velocity();
  landed->SetMass(landed->mass * 600.0f);
  landed->SetDrag(2.0f);
  landed->SetAngularDrag(1.6f);
  // A change of mass keeps the velocity and lets the momentum grow; keeping the momentum instead
  // would cut the speed to a 600th.
  EXPECT_EQ(landed->Velocity(), before);
  Step(30);
  const float plainSlide = plain->transform().Position().x;
  const float landedSlide = landed->transform().Position().x;
  // Friction slows a sliding box at a rate that does not depend on its mass, so the difference
  // comes from drag: over 30 steps drag 2 alone leaves (1 / 1.04)^30, about 0.31 of the speed.
  EXPECT_LT(landedSlide, 0.75f * plainSlide);
  EXPECT_LT(glm::length(landed->Velocity()), 0.6f * glm::length(plain->Velocity()));
}

TEST_F(PhysicsTest, MovingADynamicBodyByHandTeleportsItAndKeepsItsVelocity) {
  Rigidbody* body = Floating("Drifter", {0, 5, 0});
  body->SetVelocity({1, 0, 0});
  Step(10);
  body->transform().SetPosition({-20, 7, 3});
  Step(1);
  // The step starts from the new place and adds 1 * 0.02. The 0.2 covered in the first ten steps
  // is gone, so the move replaces the simulated position and is not added to it.
  EXPECT_NEAR(body->transform().Position().x, -20.0f + 0.02f, 1e-4f);
  EXPECT_NEAR(body->transform().Position().y, 7.0f, 1e-4f);
  EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, AnInterpolatedBodyMovesEveryFrameAPlainOneOnlyOnStepFrames) {
  Rigidbody* smooth = Floating("Smooth", {0, 0, 0});
  Rigidbody* plain = Floating("Plain", {0, 0, 10});
  smooth->SetInterpolate(true);
  smooth->SetVelocity({3, 0, 0});
  plain->SetVelocity({3, 0, 0});
  // Six frames at 60 a second are five steps at 50, so both bodies are under way before the
  // counting starts.
  StepFrames(6);
  int smoothStill = 0;
  int plainStill = 0;
  float smoothX = smooth->transform().Position().x;
  float plainX = plain->transform().Position().x;
  for (int frame = 0; frame < 60; ++frame) {
    StepFrames(1);  // 60 frames a second against 50 steps
    // Exact equality is meant here: a frame counts as still only if the position did not change at
    // all.
    smoothStill += smooth->transform().Position().x == smoothX ? 1 : 0;
    plainStill += plain->transform().Position().x == plainX ? 1 : 0;
    smoothX = smooth->transform().Position().x;
    plainX = plain->transform().Position().x;
  }
  // Sixty frames hold 50 steps, which leaves 10 frames without a step and so without movement for
  // the plain body.
  EXPECT_EQ(plainStill, 10);
  EXPECT_EQ(smoothStill, 0);
  // Interpolation lags by less than one step, and never corrupts the simulated path.
  EXPECT_NEAR(smoothX, plainX, 3.0f * 0.02f + 1e-4f);
  EXPECT_NEAR(smooth->Velocity().x, 3.0f, 1e-5f);
}

TEST_F(PhysicsTest, AGetterReadsABodyNotYetBuiltAsGivenAndBuildsNothing) {
  GameObject* object = Object("Late", {0, 5, 0});
  object->AddComponent<SphereCollider>();
  // Switched off before the Rigidbody is added, so the values below are given to a body the world
  // does not hold yet.
  object->SetActive(false);
  auto* body = object->AddComponent<Rigidbody>();  // not live yet: it keeps what it is given
  body->useGravity = false;
  body->SetVelocity({2, 0, 0});
  object->SetActive(true);
  // Counted after the object becomes active but before the getters run, so a body built by a
  // getter would show as a difference.
  const int objects = world().BulletWorld().getNumCollisionObjects();
  EXPECT_EQ(body->Velocity(), Vec3(2, 0, 0));
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_EQ(world().BulletWorld().getNumCollisionObjects(), objects) << "reading builds nothing";
  Step(1);
  // One more and not two: the sphere becomes the shape of the body instead of an object of its
  // own.
  EXPECT_EQ(world().BulletWorld().getNumCollisionObjects(), objects + 1) << "the step builds it";
  EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-5f);
  EXPECT_NEAR(object->transform().Position().x, 0.04f, 1e-5f);
}

/// Keeps the warnings and errors the log receives while it lives.
class WarningLog {
 public:
  WarningLog() {
    // The sink holds this, so the object must stay where it was made until its destructor resets
    // the log.
    Log::SetSink([this](LogLevel level, std::string_view text) {
      if (level != LogLevel::Info) lines.emplace_back(text);
    });
  }
  ~WarningLog() { Log::ResetSink(); }
  std::vector<std::string> lines;
};

struct BadInputCase {
  const char* story;
  /// Makes the bad call in a world with a floor and a ball resting on it.
  std::function<void(Scene& scene, PhysicsWorld& world, Rigidbody& ball)> call;
};

class BadInputTest : public PhysicsTest, public testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInputTest, EachRefusedValueWarnsOnceAndTheWorldCarriesOn) {
  Floor();
  Rigidbody* ball = Ball("Ball", {0, 1, 0});
  // Started after the floor and the ball are in place, so that only the bad call and the steps
  // after it are counted.
  WarningLog log;
  GetParam().call(scene(), world(), *ball);
  // Some values are noticed in the call and others when a step takes the object in. Running 100
  // steps also shows that a refused object does not warn again in each one.
  Step(100);
  EXPECT_EQ(log.lines.size(), 1u) << testing::PrintToString(log.lines);
  const Vec3 p = ball->transform().Position();
  EXPECT_NEAR(p.y, 0.5f, 0.02f) << "the ball still fell onto the floor and rests";
  // A ray straight down still has to find something, so queries as well as motion must have
  // survived the bad value.
  EXPECT_TRUE(Raycast(scene(), Ray{{0, 5, 0}, {0, -1, 0}}).has_value());
}

// Bad objects are put 5 units to the side, clear of the ball, so that they cannot be what disturbs
// its fall.
GameObject* Placed(Scene& scene, const char* name, Vec3 position) {
  GameObject* object = scene.CreateObject(name);
  object->transform().SetPosition(position);
  return object;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, BadInputTest,
    testing::Values(
        BadInputCase{"a NaN velocity", [](Scene&, PhysicsWorld&, Rigidbody& b) { b.SetVelocity({std::nanf(""), 0, 0}); }},
        BadInputCase{"an endless impulse",
                     [](Scene&, PhysicsWorld&, Rigidbody& b) { b.AddForce({0, INFINITY, 0}, ForceMode::Impulse); }},
        BadInputCase{"a NaN torque", [](Scene&, PhysicsWorld&, Rigidbody& b) { b.AddTorque({0, std::nanf(""), 0}); }},
        BadInputCase{"a layer past 31",
                     [](Scene& s, PhysicsWorld&, Rigidbody&) {
                       GameObject* odd = Placed(s, "Odd", {5, 1, 0});
                       // Set before the collider is added, so that the collider already comes in
                       // with the bad layer.
                       odd->layer = 40;
                       odd->AddComponent<SphereCollider>();
                     }},
        BadInputCase{"a NaN sphere radius",
                     [](Scene& s, PhysicsWorld&, Rigidbody&) {
                       Placed(s, "Blob", {5, 1, 0})->AddComponent<SphereCollider>()->radius = std::nanf("");
                     }},
        BadInputCase{"a mesh without points",
                     [](Scene& s, PhysicsWorld&, Rigidbody&) { Placed(s, "Empty mesh", {-5, 1, 0})->AddComponent<MeshCollider>(); }},
        BadInputCase{"a collider at a NaN position",
                     [](Scene& s, PhysicsWorld&, Rigidbody&) { Placed(s, "Lost", {std::nanf(""), 0, 0})->AddComponent<BoxCollider>(); }},
        BadInputCase{"endless gravity", [](Scene&, PhysicsWorld& w, Rigidbody&) { w.SetGravity({0, -INFINITY, 0}); }},
        BadInputCase{"a layer past 31 in the collision matrix",
                     [](Scene&, PhysicsWorld& w, Rigidbody&) { w.SetLayersCollide(40, 0, false); }},
        BadInputCase{"no substeps", [](Scene&, PhysicsWorld& w, Rigidbody&) { w.SetMaxSubsteps(0); }},
        BadInputCase{"a ray without direction",
                     [](Scene& s, PhysicsWorld&, Rigidbody&) { EXPECT_FALSE(Raycast(s, Ray{{0, 5, 0}, {0, 0, 0}})); }}));

TEST_F(PhysicsTest, ANegativeMassIsRaisedSilentlyAndTheBodyStillFalls) {
  Floor();
  Rigidbody* ball = Ball("Ball", {0, 1, 0});
  WarningLog log;
  // Written to the field and not through SetMass. Unlike the cases above this must log nothing,
  // and since free fall does not depend on mass the ball lands at its usual height.
  ball->mass = -3.0f;
  Step(100);
  EXPECT_TRUE(log.lines.empty()) << testing::PrintToString(log.lines);
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.02f);
}

}  // namespace
