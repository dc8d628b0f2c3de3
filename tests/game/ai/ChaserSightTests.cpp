// The chaser's sight: where it is placed before its first frame, the sphere finding and losing
// the runner's pelvis, the range checks' strict start ranges, the look-ahead choice, and the
// sphere's shrink and regrowth after an attack.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ChaserFixture.h"
#include "engine/platform/Random.h"
#include "game/arena/HelperPlacement.h"

using engine::Vec3;

namespace {

class ChaserSightTest : public testing_support::ChaserFixture {};

TEST_F(ChaserSightTest, ChasersAreScatteredInTheirSquareAtPlacementHeightBeforeTheirFirstFrame) {
  std::vector<Chaser> chasers;
  // The sight is 12 and the square's side is 4, so each chaser may land up to 2 from (10, 30) on
  // either axis: x from 8 to 12 and z from 28 to 32.
  for (int i = 0; i < 20; ++i) chasers.push_back(AddChaser({10.0f, 0.0f, 30.0f}, 12.0f, 4.0f));
  EXPECT_EQ(chasers[0].Position(), Vec3(10.0f, 0.0f, 30.0f)) << "authored until the first frame";
  StepFrames(1);

  // Both start beyond any possible position, so the first chaser replaces them.
  float lowestX = 100.0f, highestX = -100.0f;
  const std::vector<nlohmann::json> placed = Events("ChaserPlaced");
  ASSERT_EQ(placed.size(), chasers.size());
  for (std::size_t i = 0; i < chasers.size(); ++i) {
    const Vec3 at = chasers[i].Position();
    EXPECT_GE(at.x, 8.0f);
    EXPECT_LE(at.x, 12.0f);
    EXPECT_EQ(at.y, 2.6f);
    EXPECT_GE(at.z, 28.0f);
    EXPECT_LE(at.z, 32.0f);
    lowestX = std::min(lowestX, at.x);
    highestX = std::max(highestX, at.x);
    EXPECT_EQ(chasers[i].sphere->radius, 12.0f);
    // The id is -1 because these chasers are not in AiData's list. The events also come in the
    // order in which the chasers were made.
    EXPECT_EQ(placed[i], (nlohmann::json{{"id", -1}, {"x", at.x}, {"z", at.z}, {"sight", 12.0f}}));
  }
  EXPECT_GT(highestX - lowestX, 2.0f) << "spread over the square, not stacked";
}

TEST_F(ChaserSightTest, ARandomPointInABoxDrawsXThenZAndIgnoresTheBoxHeight) {
  // The two raw draws are recorded, then the same seed replays them inside RandomPointInBox. This
  // pins both the number of draws and their order.
  runtime.random.Seed(7);
  const float r1 = engine::Random::Value();
  const float r2 = engine::Random::Value();
  runtime.random.Seed(7);
  const Vec3 p = HelperPlacement::RandomPointInBox({5.0f, 40.0f, -10.0f}, {2.0f, 2.0f, 4.0f}, 2.6f);
  // A draw from 0 to 1 is shifted by a half and scaled by the side, so x runs from 5 - 1 = 4 to 5
  // + 1 = 6. Swapping the draws would fail here and on z.
  EXPECT_FLOAT_EQ(p.x, 5.0f + 2.0f * (r1 - 0.5f));
  EXPECT_EQ(p.y, 2.6f);
  EXPECT_FLOAT_EQ(p.z, -10.0f + 4.0f * (r2 - 0.5f));

  for (int i = 0; i < 200; ++i) {
    const Vec3 q = HelperPlacement::RandomPointInBox({5.0f, 40.0f, -10.0f}, {2.0f, 2.0f, 4.0f}, 2.6f);
    ASSERT_TRUE(q.x >= 4.0f && q.x <= 6.0f && q.z >= -12.0f && q.z <= -8.0f) << q.x << ", " << q.z;
  }
}

TEST_F(ChaserSightTest, TheRunnerWalkingInIsSeenAndFramedAndWalkingOutIsLost) {
  Chaser chaser = AddChaser({0.0f, 0.0f, 0.0f}, 10.0f);
  // Written before the first frame, when the pursuit takes its speed, so the distances to the
  // runner stay as the test sets them.
  data->runSpeed = 0.0f;  // it stands where it is placed
  // No distance is less than zero, so with both ranges at 0 no attack can start and change the
  // state checked below.
  data->grabStartRange = data->tackleStartRange = 0.0f;
  StepFrames(1);

  PlaceRunner({0.0f, kGround, 9.0f});
  StepFrames(2);
  EXPECT_TRUE(chaser.sight->CanSeePlayer());
  EXPECT_EQ(chaser.brain->MyState(), AiState::Chase);
  EXPECT_TRUE(Framed(chaser.root->transform()));

  PlaceRunner({0.0f, kGround, 11.0f});
  StepFrames(2);
  EXPECT_FALSE(chaser.sight->CanSeePlayer());
  EXPECT_EQ(chaser.brain->MyState(), AiState::Idle);
  EXPECT_FALSE(Framed(chaser.root->transform()));
  // There is one event for each change and none for the frames he spends inside. A sight that
  // reported every frame would make this list longer.
  EXPECT_EQ(Events("ChaserSees"), (std::vector<nlohmann::json>{{{"id", -1}, {"on", true}}, {{"id", -1}, {"on", false}}}));
}

TEST_F(ChaserSightTest, APartWithAnyOtherTagIsNotSeen) {
  Chaser chaser = AddChaser({0.0f, 0.0f, 0.0f}, 10.0f);
  StepFrames(1);
  // The tag has to match exactly: another word, a different case and a trailing space are each
  // refused.
  for (const char* tag : {"Untagged", "playerpelvis", "PlayerPelvis "}) {
    runnerPelvis->tag = tag;
    PlaceRunner({0.0f, kGround, 5.0f});
    StepFrames(3);  // in and staying
    PlaceRunner(kFarAway);
    StepFrames(2);  // out again
    EXPECT_FALSE(chaser.sight->CanSeePlayer()) << tag;
  }
  // Checked after all the tags, so it covers entering, staying inside and leaving for each of
  // them.
  EXPECT_TRUE(Events("ChaserSees").empty());
  EXPECT_EQ(chaser.brain->MyState(), AiState::Idle);
  EXPECT_FALSE(Framed(chaser.root->transform()));
}

TEST_F(ChaserSightTest, ARunnerFoundWhileAlreadyInsideIsChasedButNotAttacked) {
  Chaser chaser = AddChaser({0.0f, 0.0f, 0.0f}, 10.0f);
  data->runSpeed = 0.0f;
  // At 9 he is inside the sphere of 10 but outside the start ranges of 8, so he is seen without
  // being attacked.
  data->grabStartRange = data->tackleStartRange = 8.0f;
  StepFrames(1);
  PlaceRunner({0.0f, kGround, 9.0f});
  StepFrames(2);
  ASSERT_TRUE(chaser.sight->CanSeePlayer());
  ASSERT_FALSE(chaser.brain->actionPerformed);

  chaser.sight->SetCanSeePlayer(false);  // ends the range check; he stays inside, unseen
  PlaceRunner({0.0f, kGround, 2.0f});    // well within both start ranges
  StepFrames(2);
  EXPECT_TRUE(chaser.sight->CanSeePlayer()) << "seen again from inside";
  EXPECT_EQ(chaser.brain->MyState(), AiState::Chase);
  // He stands at 2 for a whole second, far inside both ranges. A running range check would have
  // requested an attack in one of these frames.
  StepSeconds(1.0f);
  EXPECT_FALSE(chaser.brain->actionPerformed) << "no range check started from inside";
}

struct RangeCase {
  const char* name;
  AiActions held;
  // A pointer to the member lets one test body set whichever start range belongs to the attack of
  // the case.
  float AiData::*startRange;
  AiState attack;
  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class RangeCheckTest : public ChaserSightTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(RangeCheckTest, TheAttackIsRequestedOnlyOnceTheRunnerIsCloserThanTheStartRange) {
  const RangeCase& c = GetParam();
  Chaser chaser = AddChaser({0.0f, 0.0f, 0.0f}, 12.0f);
  data->runSpeed = 0.0f;
  data->*c.startRange = 7.0f;
  StepFrames(1);
  // The held attack decides which start range is compared, so it is set by hand instead of being
  // left to the chaser.
  chaser.sight->MyAction = c.held;

  // The comparison is strict: 7 is not less than 7, so half a second here requests nothing, while
  // 6.99 does so in the very next frame.
  PlaceRunner({0.0f, kGround, 7.0f});  // exactly at the start range
  StepSeconds(0.5f);
  ASSERT_TRUE(chaser.sight->CanSeePlayer());
  EXPECT_FALSE(chaser.brain->actionPerformed);

  PlaceRunner({0.0f, kGround, 6.99f});
  StepFrames(1);
  EXPECT_TRUE(chaser.brain->actionPerformed);
  // The request sets actionPerformed at once, but the state of the attack is read only after a
  // further 0.3 s.
  StepSeconds(0.3f);
  EXPECT_EQ(chaser.brain->MyState(), c.attack);
}

INSTANTIATE_TEST_SUITE_P(BothAttacks, RangeCheckTest,
                         testing::Values(RangeCase{"jump", AiActions::JumpOnPlayer, &AiData::grabStartRange, AiState::Jump},
                                         RangeCase{"tackle", AiActions::TackleIntoPlayer, &AiData::tackleStartRange,
                                                   AiState::Tackle}));

TEST_F(ChaserSightTest, ANewStartRangeCountsAtTheNextStepOfTheCheck) {
  Chaser chaser = AddChaser({0.0f, 0.0f, 0.0f}, 12.0f);
  data->runSpeed = 0.0f;
  StepFrames(1);
  chaser.sight->MyAction = AiActions::TackleIntoPlayer;
  // The runner at 5 is outside a range of 3 and inside one of 6. He does not move, so only the
  // changed range can trigger the attack, which shows that it is read again at each step.
  data->tackleStartRange = 3.0f;
  PlaceRunner({0.0f, kGround, 5.0f});
  StepSeconds(0.5f);
  EXPECT_FALSE(chaser.brain->actionPerformed);
  data->tackleStartRange = 6.0f;
  StepFrames(1);
  EXPECT_TRUE(chaser.brain->actionPerformed);
}

struct LookAheadCase {
  const char* story;
  float runnerYawDegrees;  // the chaser faces +z, toward him
  bool aimsAhead;
  friend void PrintTo(const LookAheadCase& c, std::ostream* os) { *os << c.story; }
};

class LookAheadTest : public ChaserSightTest, public testing::WithParamInterface<LookAheadCase> {};

TEST_P(LookAheadTest, AChaserCrossingTheRunnersLineAimsFifteenToTwentyAhead) {
  const LookAheadCase& c = GetParam();
  Chaser chaser = AddChaser({0.0f, 0.0f, 0.0f}, 12.0f);
  data->runSpeed = 0.0f;
  StepFrames(1);
  const float yaw = glm::radians(c.runnerYawDegrees);
  // The runner is straight ahead of the chaser and turned by the yaw, so the dot product of the
  // two forwards is cos(yaw). At 90 degrees it is 0, and at 180 it is -1, whose absolute value
  // counts as facing.
  PlaceRunner({0.0f, kGround, 9.0f}, {std::sin(yaw), 0.0f, std::cos(yaw)});
  StepFrames(2);
  ASSERT_TRUE(chaser.sight->CanSeePlayer());
  EXPECT_EQ(chaser.follow->IsEstimating(), c.aimsAhead) << c.story;
  if (c.aimsAhead) {
    EXPECT_GE(chaser.follow->Estimation(), 15.0f);
    EXPECT_LE(chaser.follow->Estimation(), 20.0f);
  } else {
    EXPECT_EQ(chaser.follow->Estimation(), data->moveEstimationAmount) << "the distance taken at start";
  }
}

// |dot| of the two forward directions is |cos(yaw)|; the choice is made below 0.68.
INSTANTIATE_TEST_SUITE_P(
    Angles, LookAheadTest,
    testing::Values(LookAheadCase{"running straight at it", 180.0f, false},
                    LookAheadCase{"running straight away", 0.0f, false},
                    LookAheadCase{"crossing its line", 90.0f, true},
                    LookAheadCase{"just inside the threshold (0.69)", glm::degrees(std::acos(0.69f)), false},
                    LookAheadCase{"just past it (0.67)", glm::degrees(std::acos(0.67f)), true}));

TEST_F(ChaserSightTest, OnceAimingAheadALaterFacingChoiceKeepsTheModeAndOnlyACrossingRedraws) {
  Chaser chaser = AddChaser({0.0f, 0.0f, 0.0f}, 12.0f);
  data->runSpeed = 0.0f;
  StepFrames(1);
  // 17 lies within the range a fresh draw could give, but an exact 17 after the sighting shows
  // that nothing was drawn again.
  chaser.follow->GoIntoEstimationMode(17.0f);
  // He faces the chaser, so the absolute dot is 1 and the crossing choice is not made. That
  // outcome leaves the estimation mode on instead of switching it off.
  PlaceRunner({0.0f, kGround, 9.0f}, {0.0f, 0.0f, -1.0f});
  StepFrames(2);
  ASSERT_TRUE(chaser.sight->CanSeePlayer());
  EXPECT_TRUE(chaser.follow->IsEstimating());
  EXPECT_EQ(chaser.follow->Estimation(), 17.0f);
}

TEST_F(ChaserSightTest, AfterAnAttackTheShrinkingSphereLosesTheRunnerAndTheRegrownOneFindsHimAgain) {
  Chaser chaser = AddChaser({0.0f, 0.0f, 0.0f}, 10.0f);
  data->grabStartRange = 8.0f;
  StepFrames(1);
  chaser.sight->MyAction = AiActions::JumpOnPlayer;
  // At 6 he is inside the sight of 10 and the start range of 8, so being seen is followed at once
  // by the jump.
  PlaceRunner({0.0f, kGround, 6.0f});
  StepFrames(2);
  ASSERT_TRUE(chaser.brain->actionPerformed);

  // Together with the two frames above this stays just under 0.75 s, so the only event so far is
  // the first sighting.
  StepSeconds(0.7f);
  EXPECT_EQ(Events("ChaserSees").size(), 1u) << "seen until the sphere shrinks, 0.75 s into the attack";
  StepSeconds(0.8f);
  const nlohmann::json id = -1;
  EXPECT_EQ(Events("ChaserSees"), (std::vector<nlohmann::json>{{{"id", id}, {"on", true}},
                                                                 {{"id", id}, {"on", false}},
                                                                 {{"id", id}, {"on", true}}}))
      << "shrunk off him and grown back over him";
  EXPECT_TRUE(chaser.sight->CanSeePlayer());
  EXPECT_TRUE(Framed(chaser.root->transform()));

  // The time runs past the end of the jump. One reset and one attack show that the request made by
  // the second sighting was dropped, not kept for later.
  StepSeconds(3.0f);
  EXPECT_EQ(Events("ChaserReset").size(), 1u);
  EXPECT_EQ(Events("ChaserAttack").size(), 1u) << "the regrown sphere's request came while the brain was busy";
}

class SightRegrowthTest : public ChaserSightTest {
 protected:
  /// A chaser of sight 20 far from the runner, its frames `frameSeconds` long.
  explicit SightRegrowthTest(float frameSeconds = 0.025f) : frame(frameSeconds) {
    chaser = AddChaser({0.0f, 0.0f, 0.0f}, 20.0f);
    StepFrames(1, frame);
  }
  /// The radius as ChangeFieldOfView leaves it, then after each of `frames` frames.
  std::vector<float> RegrowthRadii(int frames) {
    // The first shrink write happens inside this call, before a frame passes, so entry 0 of the
    // list is the write at t = 0 and entry n is the radius after n frames.
    chaser.sight->ChangeFieldOfView();
    std::vector<float> radii{chaser.sphere->radius};
    for (int i = 0; i < frames; ++i) {
      StepFrames(1, frame);
      radii.push_back(chaser.sphere->radius);
    }
    return radii;
  }

  float frame;
  Chaser chaser;
};

// Each half lasts 0.2 s, so a frame of 1/40 s advances t by 1/8. Counting both ends, t = 0 to t =
// 1 makes nine writes of 2.5 units apart.
TEST_F(SightRegrowthTest, InFortiethsOfASecondTheSphereShrinksToNothingInNineWritesAndGrowsBackInNine) {
  const std::vector<float> radii = RegrowthRadii(24);
  for (int k = 0; k <= 8; ++k) {
    EXPECT_FLOAT_EQ(radii[k], 20.0f - 2.5f * k) << "shrink write " << k;
    // The regrowth begins one frame after the shrink's last write, with a write of its own at t =
    // 0. Entries 8 and 9 are therefore both zero.
    EXPECT_FLOAT_EQ(radii[9 + k], 2.5f * k) << "regrowth write " << k;
  }
  for (std::size_t i = 18; i < radii.size(); ++i) EXPECT_FLOAT_EQ(radii[i], 20.0f);
}

class SightRegrowthIn64thsTest : public SightRegrowthTest {
 protected:
  // A frame of 1/64 s does not divide the 0.2 s of a half evenly, which is the case this fixture
  // is for.
  SightRegrowthIn64thsTest() : SightRegrowthTest(1.0f / 64.0f) {}
};

TEST_F(SightRegrowthIn64thsTest, TheSphereStopsAStepShortOfBothEndsAndStaysShortOfItsRange) {
  // After 12 steps t is 60/64, and a thirteenth would pass 1, so no write is made there. The
  // shrink ends at 20 * 1/16 = 1.25 and the regrowth at 20 * 15/16 = 18.75, with no final write of
  // the full range.
  const std::vector<float> radii = RegrowthRadii(40);
  // Steps of 5/64 in t: the last write of each half is at t = 15/16.
  EXPECT_FLOAT_EQ(radii[12], 1.25f) << "the shrink's last write";
  EXPECT_FLOAT_EQ(radii[13], 0.0f) << "the regrowth's first";
  EXPECT_FLOAT_EQ(radii[25], 18.75f) << "the regrowth's last";
  for (std::size_t i = 26; i < radii.size(); ++i) EXPECT_FLOAT_EQ(radii[i], 18.75f);
}

TEST_F(SightRegrowthTest, AtAQuarterTimeScaleTheRegrowthTakesFourTimesTheSteps) {
  // At a quarter of the speed a frame advances t by 1/32. The shrink reaches zero at entry 32, the
  // regrowth starts at entry 33, and 32 steps later, at entry 65, it is back at 20.
  runtime.clock.SetTimeScale(0.25f);
  StepFrames(1, frame);  // the frame the regrowth starts in runs at the new scale
  const std::vector<float> radii = RegrowthRadii(80);
  EXPECT_FLOAT_EQ(radii[32], 0.0f) << "the shrink takes 32 steps instead of 8";
  EXPECT_GT(radii[31], 0.0f);
  EXPECT_FLOAT_EQ(radii[65], 20.0f);
  EXPECT_LT(radii[64], 20.0f);
}

}  // namespace
