// The runner's contacts: a chaser's touch fails the run and throws his ragdoll, the touchdown
// volume starts the final hit, balls grow the carried ball, and the border probe looks ahead.
// Last, the runner as the level builds him falls on a turf and comes to rest as a ragdoll should.
#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "RagdollRunnerFixture.h"
#include "content/LevelScene.h"
#include "content/Tuning.h"
#include "content/scene/LayerPlan.h"
#include "content/scene/RunnerBuilder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/RunnerBodies.h"

using engine::Vec3;

namespace {

std::string Show(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance) {
  if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Show(actual) << " is not within " << tolerance << " of " << Show(expected);
}

class RunnerContactsTest : public testing_support::RagdollRunnerFixture {
 protected:
  /// A chaser's body a little into the runner's, straight ahead at the height of his body
  /// collider; the next physics step brings the touch.
  void ChaserTouchesFromAhead() {
    Chaser({0.0f, 1.0f, 0.9f});
    ASSERT_TRUE(StepUntil([&] { return collisions->playerFailed; })) << "the chaser's touch never came";
  }
};

// --- Creation --------------------------------------------------------------------------------

TEST_F(RunnerContactsTest, AtCreationTheRagdollHangsKinematicOnTheAnimationAndPulsesAreOn) {
  EXPECT_EQ(controls->BodyParts, (std::vector<engine::Ref<engine::Rigidbody>>{spine, arm}))
      << "the jointed bones in hierarchy order; the pelvis is the root, without a joint";
  for (engine::Rigidbody* body : {pelvis, spine, arm, helmet}) {
    EXPECT_TRUE(body->isKinematic) << body->gameObject().name << " was authored dynamic";
  }
  StepSeconds(1.0f);
  EXPECT_TRUE(Near(pelvis->transform().Position(), Vec3(0.0f, 1.0f, 0.0f), 1e-5f)) << "gravity does not take him";

  // A runner built on a switched-off figure and with pulses off starts animated and buzzing.
  runtime.haptics.SetEnabled(false);
  animator->SetEnabled(false);
  forward->SetEnabled(false);
  scene().Build([&] {
    root->AddComponent<PlayerControls>()->Pelvis = pelvis;
    collisions->gameObject().AddComponent<PlayerCollisions>();
  });
  EXPECT_TRUE(animator->Enabled());
  EXPECT_TRUE(forward->Enabled());
  EXPECT_TRUE(runtime.haptics.Enabled());
}

// --- Failure ---------------------------------------------------------------------------------

/// The two throws a run can end in: a chaser touching him from straight ahead, and the boss's
/// tackle, which hands over a ten times longer direction. Impulses in newton seconds.
struct Throw {
  const char* story;
  bool byBoss;
  Vec3 pelvis, jointedPart, clothing, clothingTorque;
};

void PrintTo(const Throw& t, std::ostream* os) { *os << t.story; }

class RunnerThrowTest : public RunnerContactsTest, public ::testing::WithParamInterface<Throw> {};

TEST_P(RunnerThrowTest, EveryPartIsThrownWithItsShareOfTheDirectionPlusUp) {
  const Throw& expected = GetParam();
  // An identical loose cube standing still, spun by a unit torque impulse about -z: the
  // yardstick for the clothing's spin, whatever inertia the hull has.
  engine::GameObject& twinObject = *scene().CreateObject("Twin");
  twinObject.transform().localPosition = {20.0f, 1.0f, 0.0f};
  auto* twinHull = twinObject.AddComponent<engine::MeshCollider>();
  twinHull->points = helmet->GetComponent<engine::MeshCollider>()->points;
  auto* twin = twinObject.AddComponent<engine::Rigidbody>();
  twin->mass = kHelmetKg;
  twin->maxAngularVelocity = kFreeSpin;
  StepFrames(2);

  if (expected.byBoss) {
    controls->PlayerFail({0.0f, 0.0f, -10.0f}, true);
  } else {
    ChaserTouchesFromAhead();
  }
  twin->AddTorque({0.0f, 0.0f, -1.0f}, engine::ForceMode::Impulse);

  EXPECT_TRUE(Near(Impulse(*pelvis), expected.pelvis, 1e-4f));
  for (engine::Rigidbody* part : {spine, arm}) {
    EXPECT_TRUE(Near(Impulse(*part), expected.jointedPart, 1e-4f)) << part->gameObject().name;
  }
  EXPECT_TRUE(Near(Impulse(*helmet), expected.clothing, 1e-4f));
  const Vec3 perUnitTorque = twin->AngularVelocity();
  ASSERT_GT(glm::length(perUnitTorque), 0.0f);
  const Vec3 spin = helmet->AngularVelocity();
  EXPECT_TRUE(Near(spin, perUnitTorque * glm::length(expected.clothingTorque), 1e-3f * glm::length(spin)))
      << Show(spin) << " against " << Show(perUnitTorque) << " per unit";

  ASSERT_EQ(Named("Fail").size(), 1u);
  EXPECT_EQ(Named("Fail")[0].fields, (nlohmann::json{{"byBoss", expected.byBoss}}));
  EXPECT_EQ(runtime.haptics.PulseCount(), expected.byBoss ? 0 : 1) << "only a chaser's touch buzzes";
}

INSTANTIATE_TEST_SUITE_P(
    TheTwoThrows, RunnerThrowTest,
    ::testing::Values(Throw{"a chaser ahead", false, {0.0f, 0.7f, -0.7f}, {0.0f, 0.5f, -0.5f}, {0.0f, 1.0f, -1.0f}, {0.0f, 0.0f, -50.0f}},
                      Throw{"the boss's tackle", true, {0.0f, 0.7f, -7.0f}, {0.0f, 0.5f, -5.0f}, {0.0f, 1.0f, -10.0f},
                            {0.0f, 0.0f, -500.0f}}),
    [](const ::testing::TestParamInfo<Throw>& info) { return info.param.byBoss ? "BossTackle" : "ChaserAhead"; });

TEST_F(RunnerContactsTest, AChasersTouchSilencesTheRunTellsThePhaseThenTheLevelThenThrowsAndBuzzesLast) {
  ChaserTouchesFromAhead();
  EXPECT_EQ(Story(), (std::vector<std::string>{"Sound stop FootSteps", "Sound stop Ambient", "Sound play Lose", "Fail",
                                               "Phase Fail", "Panel Lose", "Haptic"}));
  // The pelvis is still hanging on the animation when the phase switcher and the lose panel hear
  // of it, and already thrown when the pulse fires.
  for (const char* told : {"Phase", "Panel"}) {
    ASSERT_EQ(Named(told).size(), 1u) << told;
    EXPECT_TRUE(Named(told)[0].pelvisKinematic) << told << " came after a force";
  }
  ASSERT_EQ(Named("Haptic").size(), 1u);
  EXPECT_FALSE(Named("Haptic")[0].pelvisKinematic);
}

TEST_F(RunnerContactsTest, AfterTheFailureNothingOfTheRunGoesOnAndTheHelmetComesOffWhereItWas) {
  swipes->SetEnabled(true);
  const Vec3 helmetAt = helmet->transform().Position();
  const engine::Quat helmetTurn = helmet->transform().Rotation();
  ChaserTouchesFromAhead();

  EXPECT_FALSE(marker->ActiveSelf());
  EXPECT_FALSE(animator->Enabled()) << "physics has the skeleton";
  EXPECT_FALSE(forward->Enabled());
  EXPECT_FALSE(move->Enabled());
  EXPECT_FALSE(swipes->CanHaveInput);
  EXPECT_FALSE(swipes->Enabled());
  EXPECT_FALSE(LevelManager::Instance()->GameRunning);
  EXPECT_EQ(PhaseSwitcher::Instance()->currentPhase, PhaseSwitcher::Phase::Fail);
  for (engine::Rigidbody* part : {spine, arm}) EXPECT_TRUE(part->interpolate) << part->gameObject().name;

  EXPECT_EQ(helmet->transform().Parent(), nullptr);
  EXPECT_TRUE(Near(helmet->transform().Position(), helmetAt, 1e-4f)) << "taken off where it was worn";
  EXPECT_LT(engine::AngleBetween(helmet->transform().Rotation(), helmetTurn), 0.01f);
  EXPECT_FALSE(helmet->GetComponent<engine::MeshCollider>()->isTrigger) << "solid, to land on the turf";
}

TEST_F(RunnerContactsTest, OnlyTheFirstChasersTouchCountsAndNothingElseTouchingHimDoesAnything) {
  // Touches that arrive but are no chaser's: the turf, and a body on his own layer.
  Box({0.0f, 0.4f, 0.0f}, {4.0f, 0.4f, 4.0f}, kGround);
  Chaser({0.0f, 1.0f, -0.9f}, kPlayerChar, "Teammate");
  StepFrames(6);
  EXPECT_EQ(contactsOnBody->From("Box"), 1);
  EXPECT_EQ(contactsOnBody->From("Teammate"), 1);
  EXPECT_FALSE(collisions->playerFailed);
  EXPECT_TRUE(Story().empty());

  ChaserTouchesFromAhead();
  ASSERT_EQ(Named("Fail").size(), 1u);
  events.clear();
  Chaser({0.6f, 1.0f, 0.6f});
  StepFrames(6);
  EXPECT_EQ(contactsOnBody->From("Chaser"), 2) << "the second chaser did touch";
  EXPECT_TRUE(Story().empty()) << "no sound, no second failure, no panel, no pulse";
}

// --- Touchdown -------------------------------------------------------------------------------

TEST_F(RunnerContactsTest, TheTouchdownVolumeStartsTheFinalHitOnceAndLetsTheRunSoundsGo) {
  Box({0.0f, 1.0f, 6.0f}, {4.0f, 2.0f, 2.0f}, kGround, "WinTrigger");
  RunTo(6.0f);
  EXPECT_TRUE(collisions->enteredTouchDown);
  EXPECT_EQ(Story(), (std::vector<std::string>{"Touchdown", "Sound stop FootSteps", "Sound stop Ambient", "Sound play Win",
                                               "Phase FinalHit"}));

  // Out and back in: nothing more.
  events.clear();
  RunTo(0.0f);
  RunTo(6.0f);
  EXPECT_TRUE(Story().empty());
}

// --- Balls -----------------------------------------------------------------------------------

class BallCollectingTest : public testing_support::RagdollRunnerFixture {
 protected:
  BallCollectingTest() : RagdollRunnerFixture(/*withBallScaler=*/true) {}
};

TEST_F(BallCollectingTest, EachBallGrowsTheCarriedBallOnceAndBurstsWhereTheCarriedBallIs) {
  engine::GameObject& first = LooseBall({0.0f, 1.0f, 4.0f});
  engine::GameObject& second = LooseBall({0.0f, 1.0f, 8.0f});
  RunTo(4.0f);
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_TRUE(second.ActiveSelf());
  EXPECT_FLOAT_EQ(BallScaler::Existing()->currentScaleMagnitude, 2.2f);
  RunTo(8.0f);
  EXPECT_FALSE(second.ActiveSelf());
  EXPECT_FLOAT_EQ(BallScaler::Existing()->currentScaleMagnitude, 3.4f);
  EXPECT_TRUE(Near(burst->transform().Position(), carriedBall->Position(), 1e-5f));
  EXPECT_TRUE(burst->IsPlaying());

  RunTo(4.0f);  // back over the first one's place
  EXPECT_EQ(Story(), (std::vector<std::string>{"BallCollected", "Haptic", "BallCollected", "Haptic"}));
  const std::vector<Event> collected = Named("BallCollected");
  EXPECT_EQ(collected[0].fields, (nlohmann::json{{"count", 1}}));
  EXPECT_EQ(collected[1].fields, (nlohmann::json{{"count", 2}}));
}

TEST_F(RunnerContactsTest, ABallReachedWhileFallingStillCountsWithTheBurstOnTheRunnerWhenNoBallIsCarried) {
  ChaserTouchesFromAhead();
  events.clear();
  const Vec3 bodyAt = collisions->transform().Position();
  engine::GameObject& ball = LooseBall(bodyAt + Vec3(0.0f, 0.0f, 0.3f));
  StepFrames(3);
  EXPECT_FALSE(ball.ActiveSelf());
  EXPECT_EQ(collisions->BallsCollected(), 1);
  EXPECT_EQ(Story(), (std::vector<std::string>{"BallCollected", "Haptic"}));
  EXPECT_TRUE(Near(burst->transform().Position(), bodyAt, 1e-5f));
}

// --- Border probe ----------------------------------------------------------------------------

TEST_F(RunnerContactsTest, TheBorderProbeSeesOnlyABorderStraightAheadWithinItsReach) {
  const struct {
    const char* story;
    Vec3 at;
    int layer;
    float yawDegrees;
    bool onEdge;
  } cases[] = {
      {"a border two units ahead", {0.0f, 0.0f, 2.0f}, kBorder, 0.0f, true},
      {"a border past the probe's reach", {0.0f, 0.0f, kProbeReach + 1.0f}, kBorder, 0.0f, false},
      {"a wall ahead that is no border", {0.0f, 0.0f, 2.0f}, kGround, 0.0f, false},
      {"a border behind him", {0.0f, 0.0f, -2.0f}, kBorder, 0.0f, false},
      {"a border to his right once he turns to it", {2.0f, 0.0f, 0.0f}, kBorder, 90.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    player->transform().SetEulerAngles({0.0f, c.yawDegrees, 0.0f});
    engine::GameObject& wall = Box(c.at, {1.0f, 1.0f, 1.0f}, c.layer);
    StepFrames(1);
    EXPECT_EQ(forward->OnEdge, c.onEdge);
    EXPECT_EQ(probe->rayHit.has_value(), c.onEdge);
    if (probe->rayHit) {
      EXPECT_EQ(probe->rayHit->gameObject(), &wall);
    }
    wall.SetActive(false);
  }
}

// --- The real runner falling ----------------------------------------------------------------

/// The runner as the level builds him, from the compiled-in tuning with the level's layers and
/// layer plan, in his stride on a turf at his feet, with the services of the failure.
class FallingRunnerTest : public testing_support::SceneFixture {
 protected:
  FallingRunnerTest() : level(nlohmann::json::parse(content::EmbeddedLevelJson())), tuning(level, "content/level.json") {
    for (const auto& [name, number] : level["layers"].items()) scene().SetLayerName(number.get<int>(), name);
    scene().Build([&] {
      content::ApplyLayerPlan(scene(), tuning.Child("physics"));
      scene().CreateObject("PhysicsLayer")->AddComponent<PhysicsLayer>();
      scene().CreateObject("LevelManager")->AddComponent<LevelManager>();
      runner = content::BuildRunner(scene(), tuning.Child("runner"));
      engine::GameObject* turf = scene().CreateObject("Turf");
      turf->layer = scene().NameToLayer("Ground");
      turf->transform().localPosition = {0.0f, runner.root->transform().localPosition.y, 0.0f};
      auto* box = turf->AddComponent<engine::BoxCollider>();
      box->size = {40.0f, 1.0f, 40.0f};
      box->center = {0.0f, -0.5f, 0.0f};
    });
    controls = runner.root->GetComponent<PlayerControls>();
    turfTop = runner.root->transform().Position().y;
  }

  std::vector<engine::Rigidbody*> Bodies() const { return testing_support::RunnerBodies(*controls); }

  struct Pose {
    Vec3 position;
    engine::Quat rotation;
  };
  std::vector<Pose> Poses() const {
    std::vector<Pose> poses;
    for (engine::Rigidbody* body : Bodies()) poses.push_back({body->transform().Position(), body->transform().Rotation()});
    return poses;
  }

  nlohmann::json level;
  content::Tuning tuning;
  content::RunnerRig runner;
  PlayerControls* controls = nullptr;
  float turfTop = 0.0f;
};

TEST_F(FallingRunnerTest, ThrownBackwardsHeFallsInOnePieceShedsHisGearAndEverythingComesToRestOnTheTurf) {
  ASSERT_NE(controls, nullptr);
  ASSERT_EQ(controls->PlayerClothParts.size(), 2u) << "helmet and pads";
  runner.animator->RestrictIdle(false);
  StepSeconds(0.5f);  // into his stride
  const Vec3 pelvisAt = controls->Pelvis->transform().Position();
  std::map<engine::Transform*, Vec3> restOffsets;  // each jointed bone's place on its parent bone
  for (engine::CharacterJoint* joint : runner.root->GetComponentsInChildren<engine::CharacterJoint>()) {
    restOffsets[&joint->transform()] = joint->transform().localPosition;
  }
  std::vector<std::pair<engine::Transform*, engine::Quat>> gear;  // what each piece is worn on, and its turn
  for (const auto& piece : controls->PlayerClothParts) gear.emplace_back(piece->transform().Parent(), piece->transform().Rotation());
  const std::size_t boneCount = 1 + controls->BodyParts.size();  // Bodies(): the bones first, then the gear

  controls->PlayerFail({0.0f, 0.0f, -1.0f}, false);  // a chaser ahead
  LevelManager::Instance()->CancelInvoke("Restart");  // watch the fall past the reload
  // Lying still for half a second: the body by the time the scene reloads, two seconds after
  // the fall; the light, round gear, which rolls on a while, a few seconds later.
  const auto liesStill = [&](std::size_t count, const char* when) {
    const std::vector<Pose> before = Poses();
    StepSeconds(0.5f);
    const std::vector<Pose> after = Poses();
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& name = Bodies()[i]->gameObject().name;
      EXPECT_LT(glm::distance(after[i].position, before[i].position), 0.03f) << name << " still moves " << when;
      EXPECT_LT(engine::AngleBetween(after[i].rotation, before[i].rotation), 10.0f) << name << " still turns " << when;
    }
  };
  // A piece tumbles in the air and may come to rest turned as it was worn (the pads stand on
  // their rim as on the shoulders): the most it has turned is what shows the tumble.
  std::vector<float> mostTurned(gear.size(), 0.0f);
  for (int frame = 0; frame < 120; ++frame) {  // two seconds
    StepFrames(1);
    for (std::size_t i = 0; i < gear.size(); ++i) {
      const float turned = engine::AngleBetween(controls->PlayerClothParts[i]->transform().Rotation(), gear[i].second);
      mostTurned[i] = std::max(mostTurned[i], turned);
    }
  }
  liesStill(boneCount, "at the reload");
  StepSeconds(3.5f);
  liesStill(Bodies().size(), "six seconds after the fall");

  EXPECT_LT(controls->Pelvis->transform().Position().z, pelvisAt.z - 0.3f) << "thrown away from the chaser";
  for (engine::Rigidbody* body : Bodies()) {
    EXPECT_GT(testing_support::LowestPoint(*body), turfTop - 0.02f) << body->gameObject().name << " sank into the turf";
    EXPECT_LT(body->transform().Position().y, turfTop + 0.6f) << body->gameObject().name << " is not lying down";
  }
  for (const auto& [bone, rest] : restOffsets) {
    EXPECT_LT(glm::distance(bone->localPosition, rest), 0.05f) << bone->gameObject().name << " tore off";
  }
  for (std::size_t i = 0; i < gear.size(); ++i) {
    const engine::Transform& piece = controls->PlayerClothParts[i]->transform();
    EXPECT_GT(glm::distance(piece.Position(), gear[i].first->Position()), 0.5f) << piece.gameObject().name << " stayed on";
    EXPECT_GT(mostTurned[i], 20.0f) << piece.gameObject().name << " never tumbled";
  }
}

}  // namespace
