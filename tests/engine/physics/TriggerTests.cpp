// Triggers: enter, stay and exit between moving kinematic and static objects, a sight sphere
// shrinking off a pelvis and growing back over it, layer changes, and objects that leave.
#include <gmock/gmock.h>

#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;
using testing::Each;
using testing::ElementsAre;
using testing::Eq;

namespace {

/// Enter first, exit last, stays between, about `overlapSteps` in all.
void ExpectOnePassage(const std::vector<std::string>& events, const std::string& other, int overlapSteps) {
  // The three-event minimum guards the lines below: front() and back() need a non-empty list, and
  // begin() + 1 to end() - 1 needs at least two events. A failed ASSERT leaves only this helper,
  // so the caller still goes on to its next check.
  ASSERT_GE(events.size(), 3u) << "no passage through " << other;
  EXPECT_EQ(events.front(), "enter:" + other);
  EXPECT_EQ(events.back(), "exit:" + other);
  const std::vector<std::string> middle(events.begin() + 1, events.end() - 1);
  EXPECT_THAT(middle, Each(Eq("stay:" + other)));
  // With one event a step, the events less one are the steps from enter to exit: an enter, 29
  // stays and an exit make 31 events, so 30 steps. The margin of 2 covers rounding in the summed
  // 0.1 moves at both edges of contact.
  EXPECT_NEAR(static_cast<int>(events.size()) - 1, overlapSteps, 2);
}

// One row of the table: which of the two objects carries a kinematic body, and whether the pair
// should then report. A collider without a body counts as static here, and one body on either side
// is enough for events.
struct PassCase {
  const char* story;
  bool sphereHasBody;
  bool capsuleHasBody;
  bool reported;
};

class TriggerPassTest : public PhysicsTest, public testing::WithParamInterface<PassCase> {};

// The sphere travels from x = -5 to about x = 5 while contact lasts from about -1.5 to 1.5, so
// both the entry and the exit fall inside the loop.
TEST_P(TriggerPassTest, ASphereSweptPastACapsuleEntersStaysAndExits) {
  const PassCase& c = GetParam();
  GameObject* sphere = Object("Sphere", {-5, 1, 0});
  auto* sight = sphere->AddComponent<SphereCollider>();
  sight->radius = 1.0f;
  sight->isTrigger = true;
  if (c.sphereHasBody) sphere->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* sphereLog = sphere->AddComponent<ContactLog>();

  GameObject* capsule = Object("Capsule", {0, 1, 0});
  capsule->AddComponent<CapsuleCollider>()->radius = 0.5f;
  if (c.capsuleHasBody) capsule->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* capsuleLog = capsule->AddComponent<ContactLog>();

  for (int step = 0; step < 100; ++step) {
    // The position is written straight to the transform and followed by a single step, so each
    // step meets one move of 0.1. Larger moves would give fewer stays and upset the expected
    // count.
    sphere->transform().localPosition.x += 0.1f;
    Step(1);
  }
  if (!c.reported) {
    EXPECT_TRUE(sphereLog->events.empty()) << c.story;
    EXPECT_TRUE(capsuleLog->events.empty()) << c.story;
    // Returning here keeps the silent row away from the passage checks, which demand at least
    // three events.
    return;
  }
  // Centres closer than 1.5 overlap: 3 units of the sweep at 0.1 a step.
  ExpectOnePassage(sphereLog->events, "Capsule", 30);
  // The capsule is no trigger itself, yet it must hear of the same passage, told under the
  // sphere's name.
  ExpectOnePassage(capsuleLog->events, "Sphere", 30);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerPassTest,
    testing::Values(PassCase{"kinematic trigger past a kinematic capsule", true, true, true},
                    PassCase{"moved static trigger past a kinematic capsule", false, true, true},
                    PassCase{"kinematic trigger past a static capsule", true, false, true},
                    PassCase{"two static colliders never meet", false, false, false}));

/// The chaser's sight after an attack: shrinks to nothing and grows back at 5 per second.
class SightSphere final : public Component {
 public:
  // Must be set before RegainSight is called, because the routine reads the radius through it
  // without a null check.
  SphereCollider* sphere = nullptr;
  float sightRange = 20.0f;
  void RegainSight() { StartRoutine(Regain()); }

 private:
  // Each loop takes t from 0 to 1 at 5 a second, so about 0.2 seconds down and 0.2 seconds up. A t
  // past 1 ends the loop before it is written, so the radius cannot turn negative or overshoot
  // sightRange.
  Routine Regain() {
    // Kept apart because the loop overwrites the radius; scaling the current value instead would
    // compound the shrinking from frame to frame.
    const float start = sphere->radius;
    for (float t = 0.0f; t <= 1.0f; t += Time().DeltaTime() * 5.0f) {
      sphere->radius = start * (1.0f - t);
      co_await NextFrame{};
    }
    for (float t = 0.0f; t <= 1.0f; t += Time().DeltaTime() * 5.0f) {
      sphere->radius = sightRange * t;
      co_await NextFrame{};
    }
  }
};

// The pelvis stands 10 units away with a radius of 0.2, so it is lost when the sight radius falls
// under about 9.8 and found again when it grows past that. Neither object moves; only the radius
// can cause the events.
TEST_F(PhysicsTest, AShrinkingSightSphereLetsThePelvisGoAndGrowingBackFindsItAgain) {
  GameObject* chaser = Object("Chaser", {0, 1, 0});
  chaser->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* sight = chaser->AddComponent<SightSphere>();
  sight->sphere = chaser->AddComponent<SphereCollider>();
  sight->sphere->isTrigger = true;
  sight->sphere->radius = 20.0f;
  auto* log = chaser->AddComponent<ContactLog>();

  GameObject* pelvis = Object("Pelvis", {10, 1, 0});
  pelvis->AddComponent<Rigidbody>()->SetKinematic(true);
  pelvis->AddComponent<CapsuleCollider>()->radius = 0.2f;

  StepSeconds(0.2f);
  EXPECT_THAT(log->events.front(), Eq("enter:Pelvis"));
  // Drops the first entry and its stays, so that the list compared below starts with the exit.
  log->events.clear();
  sight->RegainSight();
  // Shrinking and growing take about 0.4 seconds together; the rest of the second leaves time for
  // stays after the second entry, which the last check relies on.
  StepSeconds(1.0f);
  std::vector<std::string> changes;
  for (const std::string& e : log->events) {
    // rfind from position 0 can match only at the start, so this is a prefix test. Stays are left
    // out because their number depends on timing.
    if (e.rfind("stay:", 0) != 0) changes.push_back(e);
  }
  EXPECT_THAT(changes, ElementsAre("exit:Pelvis", "enter:Pelvis"));
  EXPECT_EQ(log->events.back(), "stay:Pelvis");
}

TEST_F(PhysicsTest, ALayerChangeTakesEffectFromTheNextStep) {
  // The chaser's pelvis goes from "AiChar" to "PlayerChar" during an attack and back after it;
  // the runner's sensor only sees the first.
  const int runner = 8, aiChar = 9, playerChar = 10;
  world().SetLayersCollide(runner, playerChar, false);
  GameObject* sensor = Object("Sensor", {0, 1, 0});
  sensor->layer = runner;
  auto* box = sensor->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = Vec3(2.0f);
  auto* log = sensor->AddComponent<ContactLog>();
  // The pelvis reaches from x = 0.2 to 0.8, well inside the box that ends at 1, and it stays
  // there. The layer alone decides what is reported.
  GameObject* pelvis = Object("Pelvis", {0.5f, 1, 0});
  pelvis->layer = aiChar;
  pelvis->AddComponent<Rigidbody>()->SetKinematic(true);
  pelvis->AddComponent<SphereCollider>()->radius = 0.3f;

  Step(2);
  pelvis->layer = playerChar;
  Step(1);
  // The third step gives an exit in place of a second stay: a pair that the layers rule out is
  // ended like one that moved apart.
  EXPECT_THAT(log->events, ElementsAre("enter:Pelvis", "stay:Pelvis", "exit:Pelvis"));
  Step(3);
  EXPECT_EQ(log->events.size(), 3u);
  pelvis->layer = aiChar;
  Step(1);
  EXPECT_EQ(log->events.back(), "enter:Pelvis");
}

enum class Leaving { Deactivated, Destroyed, ColliderDisabled };

class LeavingTest : public PhysicsTest, public testing::WithParamInterface<Leaving> {};

TEST_P(LeavingTest, AnObjectThatLeavesGivesNoFurtherEventsNotEvenAnExit) {
  GameObject* zone = Object("Zone", {0, 0, 0});
  auto* box = zone->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = Vec3(4.0f);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Rigidbody* ball = Ball("Ball", {0, 0, 0}, 0.5f, /*kinematic=*/true);
  auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
  Step(3);
  // One enter and two stays, the state that the comparison after leaving must find unchanged.
  ASSERT_EQ(zoneLog->events.size(), 3u);

  switch (GetParam()) {
    case Leaving::Deactivated: ball->gameObject().SetActive(false); break;
    case Leaving::Destroyed: scene().Destroy(&ball->gameObject()); break;
    case Leaving::ColliderDisabled: ball->GetComponent<SphereCollider>()->SetEnabled(false); break;
  }
  Step(5);
  EXPECT_THAT(zoneLog->events, ElementsAre("enter:Ball", "stay:Ball", "stay:Ball"));
  // The ball's log is a component of the destroyed object, so its pointer must not be used past
  // this point.
  if (GetParam() == Leaving::Destroyed) return;
  EXPECT_EQ(ballLog->events.size(), 3u);

  // Coming back is a fresh entry.
  ball->gameObject().SetActive(true);
  // Both switches are set whichever way the ball left, so one path brings back the deactivated
  // object and the disabled collider alike.
  ball->GetComponent<SphereCollider>()->SetEnabled(true);
  Step(1);
  EXPECT_EQ(zoneLog->events.back(), "enter:Ball");
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTest,
                         testing::Values(Leaving::Deactivated, Leaving::Destroyed, Leaving::ColliderDisabled));

TEST_F(PhysicsTest, ABallFallsThroughATriggerAndTellsBothSides) {
  GameObject* zone = Object("Zone", {0, 0, 0});
  auto* box = zone->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {4, 1, 4};
  auto* zoneLog = zone->AddComponent<ContactLog>();
  // The zone reaches up to y = 0.5 and the ball's radius is 0.25, so they overlap from y = 0.75
  // down to -0.75. The ball starts clear above and ends clear below, which allows exactly one
  // enter and one exit.
  Rigidbody* ball = Ball("Ball", {0, 2, 0}, 0.25f);
  auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
  StepSeconds(1.5f);
  EXPECT_LT(ball->transform().Position().y, -3.0f) << "a trigger does not hold anything up";
  EXPECT_EQ(zoneLog->Count("enter:Ball"), 1);
  EXPECT_EQ(zoneLog->Count("exit:Ball"), 1);
  EXPECT_EQ(ballLog->Count("enter:Zone"), 1);
  EXPECT_EQ(ballLog->Count("exit:Zone"), 1);
}

}  // namespace
