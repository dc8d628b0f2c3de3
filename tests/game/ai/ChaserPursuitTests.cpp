// The pursuit: the direct chase and the chase of a point ahead on the runner's path, the lunges
// and their alignment factors, the stop curve into the brain's reset, the slow-down after it,
// and a chaser let go.
#include <cmath>

#include <gtest/gtest.h>

#include "ChaserFixture.h"

using engine::Vec3;

namespace {

// Taken from the fixture so that runners placed at this height are level with a placed chaser, and
// its height can be compared exactly.
constexpr float kGround = testing_support::ChaserFixture::kGround;

class ChaserPursuitTest : public testing_support::ChaserFixture {
 protected:
  /// A chaser at (0, 2.6, 0) facing +z that cannot see (the tests drive its pursuit).
  ChaserPursuitTest() {
    chaser = AddChaser({0.0f, 0.0f, 0.0f}, 0.01f);
    // The chaser is authored at y 0 and placed at kGround when the scene steps; without this frame
    // the first measured distance would include that lift.
    StepFrames(1);
  }
  /// World units per second the chaser moves over the next frame.
  float SpeedOverAFrame() {
    // Measuring moves the scene on by one frame, so two calls cover two successive frames. The
    // position is copied first because the chaser's transform changes during the step.
    const Vec3 before = chaser.Position();
    StepFrames(1);
    return glm::distance(before, chaser.Position()) / kFrame;
  }
  // In a plain chase this is units per second, but in a lunge it scales the length of Direction():
  // ten units at 0.606 move the chaser about 6.06 units per second.
  float Speed() const { return chaser.follow->CurrentRunSpeed(); }

  Chaser chaser;
};

struct ChaseCase {
  const char* story;
  Vec3 runner;
  float unitsPerSecond;
  // GoogleTest finds this overload when it prints a parameter, so a failing case shows its story
  // instead of raw bytes.
  friend void PrintTo(const ChaseCase& c, std::ostream* os) { *os << c.story; }
};

class DirectChaseTest : public ChaserPursuitTest, public testing::WithParamInterface<ChaseCase> {};

TEST_P(DirectChaseTest, TheChaserRunsStraightAtTheRunnerAtItsSpeedLessHisHeight) {
  const ChaseCase& c = GetParam();
  PlaceRunner(c.runner);
  chaser.follow->Chase(true);
  EXPECT_NEAR(SpeedOverAFrame(), c.unitsPerSecond, 1e-3f) << c.story;
  const Vec3 heading = chaser.Forward();
  // The chaser starts at x 0, z 0 and runs along this line, so the runner's own x and z give the
  // heading both before and after the step. Height is left out because the chaser turns
  // horizontally.
  const Vec3 wanted = glm::normalize(Vec3(c.runner.x, 0.0f, c.runner.z));
  EXPECT_NEAR(glm::dot(heading, wanted), 1.0f, 1e-5f) << "faces him";
  EXPECT_EQ(chaser.Position().y, kGround) << "stays on the ground";
}

// The run speed of 5 is spread over the full 3D direction and the vertical share is dropped. For 3
// above and 4 away the distance is 5, so 4/5 of the speed remains, which is 4.
INSTANTIATE_TEST_SUITE_P(Heights, DirectChaseTest,
                         testing::Values(ChaseCase{"level with it", {6.0f, kGround, 8.0f}, 5.0f},
                                         ChaseCase{"3 above, 4 away", {0.0f, kGround + 3.0f, 4.0f}, 4.0f}));

TEST_F(ChaserPursuitTest, WithoutTheChaseTheChaserOnlyTurnsToFaceTheRunner) {
  PlaceRunner({-5.0f, kGround, 0.0f});
  EXPECT_EQ(SpeedOverAFrame(), 0.0f);
  EXPECT_NEAR(glm::dot(chaser.Forward(), Vec3(-1.0f, 0.0f, 0.0f)), 1.0f, 1e-5f);
}

TEST_F(ChaserPursuitTest, AimingAheadItRunsAtRunSpeedForThePointOnHisPathHeldAtThePathsEnd) {
  LayPath({{-20.0f, 0.0f, 20.0f}, {20.0f, 0.0f, 20.0f}}, 10.0f);  // he is at x = -10, crossing
  // The look-ahead adds to the distance already travelled: 10 + 15 = 25 along a path that starts
  // at x = -20 gives the point (5, 0, 20).
  chaser.follow->GoIntoEstimationMode(15.0f);
  chaser.follow->Chase(true);
  // The path lies 2.6 below the chaser, yet the full 5 is expected. Unlike the direct chase,
  // running for a look-ahead point loses no speed to a height difference, which here would give
  // about 4.96.
  EXPECT_NEAR(SpeedOverAFrame(), 5.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(chaser.Forward(), glm::normalize(Vec3(5.0f, 0.0f, 20.0f))), 1.0f, 1e-4f);

  chaser.follow->GoIntoEstimationMode(100.0f);  // far past the path's end
  StepFrames(1);
  const Vec3 toEnd = Vec3(20.0f, kGround, 20.0f) - chaser.Position();
  EXPECT_NEAR(glm::dot(chaser.Forward(), glm::normalize(toEnd)), 1.0f, 1e-4f);
}

TEST_F(ChaserPursuitTest, AJumpFromTenUnitsAlongsideTheRunnerLungesAtAFifthOfAUnitPerUnitOfSpeed) {
  // The runner then faces (0.6, 0, 0.8), whose dot with the chaser's +z is 0.8. That is above the
  // 0.7 bound, so the jump factor is 1.5.
  const float yaw = std::acos(0.8f);  // |dot| 0.8: "aligned"
  PlaceRunner({0.0f, kGround, 10.0f}, {std::sin(yaw), 0.0f, std::cos(yaw)});
  ASSERT_EQ(Speed(), 5.0f);
  chaser.follow->Jump();
  EXPECT_FLOAT_EQ(chaser.follow->ActionSpeedMult(), 1.5f);
  // The run speed is divided by the easy preset's grabSpeedDamper times the alignment factor: 5 /
  // (5.5 x 1.5) = 5 / 8.25, about 0.606.
  EXPECT_FLOAT_EQ(Speed(), 5.0f / (5.5f * 1.5f));
  EXPECT_NEAR(SpeedOverAFrame(), 10.0f * 5.0f / (5.5f * 1.5f), 1e-3f) << "about 6.06 units per second";

  // The direction is fixed when the jump starts, so a runner who steps aside afterwards must
  // neither turn the chaser nor bend its line.
  PlaceRunner({9.0f, kGround, 10.0f});
  StepFrames(3);
  EXPECT_NEAR(glm::dot(chaser.Forward(), Vec3(0.0f, 0.0f, 1.0f)), 1.0f, 1e-5f) << "the lunge keeps its line";
  EXPECT_NEAR(chaser.Position().x, 0.0f, 1e-5f);
}

TEST_F(ChaserPursuitTest, ALungeAimsAtItsAttacksDistanceAheadOnThePath) {
  LayPath({{-20.0f, 0.0f, 20.0f}, {20.0f, 0.0f, 20.0f}}, 17.0f);  // he is at x = -3
  chaser.follow->Tackle();  // 3 ahead with the easy preset
  // 17 travelled plus 3 ahead is 20 along, which is x = 0. Direction() keeps its length of 20
  // instead of being normalised, and its y is zero although the path lies below the chaser.
  EXPECT_NEAR(chaser.follow->Direction().x, 0.0f, 1e-4f);
  EXPECT_NEAR(chaser.follow->Direction().z, 20.0f, 1e-4f);
  EXPECT_EQ(chaser.follow->Direction().y, 0.0f);
}

struct AlignmentCase {
  float dot;
  float jumpFactor;
  float tackleFactor;
};

TEST(LungeAlignmentTest, TheFactorsBoundsAreStrict) {
  // A dot exactly on a bound belongs to the middle band. For the jump that band runs from 0.2 to
  // 0.7, for the tackle from 0.3 to 0.7, so each bound is tested together with a value just
  // outside it.
  const AlignmentCase cases[] = {
      {1.0f, 1.5f, 1.2f}, {0.71f, 1.5f, 1.2f}, {0.7f, 1.1f, 1.15f},   {0.5f, 1.1f, 1.15f},
      {0.3f, 1.1f, 1.15f}, {0.29f, 1.1f, 1.1f}, {0.2f, 1.1f, 1.1f},   {0.19f, 0.85f, 1.1f},
      {0.0f, 0.85f, 1.1f},
  };
  for (const AlignmentCase& c : cases) {
    EXPECT_EQ(AiFollow::kJumpAlignment.FactorFor(c.dot), c.jumpFactor) << "jump at " << c.dot;
    EXPECT_EQ(AiFollow::kTackleAlignment.FactorFor(c.dot), c.tackleFactor) << "tackle at " << c.dot;
  }
}

/// A chaser whose pursuit starts at 0.6, in frames of 1/64 s.
class StopCurveTest : public testing_support::ChaserFixture {
 protected:
  // A power of two is exact in binary, so adding up frame times brings no rounding and the reset
  // can be pinned to a single frame.
  static constexpr float kFrame64 = 1.0f / 64.0f;
  StopCurveTest() {
    data->runSpeed = 0.6f;
    chaser = AddChaser({0.0f, 0.0f, 0.0f}, 0.01f);
    StepFrames(1, kFrame64);
  }
  Chaser chaser;
};

TEST_F(StopCurveTest, FromSixTenthsTheBrainIsResetTwoFramesAfterTheSpeedFallsToATenth) {
  // Each frame advances the curve by exactly 1/128: the speed 0.6 (1 - t) first reaches 0.1 at
  // t = 107/128 (about 1.67 s), and the reset comes two frames after that write.
  ASSERT_EQ(chaser.follow->CurrentRunSpeed(), 0.6f);
  chaser.brain->actionPerformed = true;
  chaser.follow->StopAction(AiState::Jump);
  // Frame 106 gives 0.6 x 22/128, about 0.103, and frame 107 gives about 0.098. The reset is
  // therefore due on frame 109, and 108 frames stop just before it.
  StepFrames(108, kFrame64);
  EXPECT_LE(chaser.follow->CurrentRunSpeed(), 0.1f);
  EXPECT_TRUE(Events("ChaserReset").empty());
  EXPECT_TRUE(chaser.brain->actionPerformed);
  StepFrames(1, kFrame64);
  EXPECT_EQ(Events("ChaserReset").size(), 1u);
  EXPECT_FALSE(chaser.brain->actionPerformed);
}

TEST_F(StopCurveTest, OnlyTheJumpAndTheTackleHaveStopCurves) {
  for (AiState state : {AiState::Idle, AiState::Chase, static_cast<AiState>(9)}) chaser.follow->StopAction(state);
  EXPECT_EQ(scene().Scheduler().Routines().CountFor(chaser.follow), 0u);
  chaser.follow->StopAction(AiState::Tackle);
  EXPECT_EQ(scene().Scheduler().Routines().CountFor(chaser.follow), 1u);
}

TEST_F(ChaserPursuitTest, AfterAResetTheChaseResumesAtFourToFourAndAHalfAndFallsToAWalkInFiveSeconds) {
  chaser.follow->Jump();
  chaser.brain->actionPerformed = true;
  chaser.brain->ResetBrain();
  EXPECT_FALSE(chaser.follow->IsLunging());
  // The resumed speed is checked as a range, so the later expectations are worked out from the
  // value actually read. A start of 4.2 would give 2.4 half way.
  const float start = Speed();
  EXPECT_GE(start, 4.0f);
  EXPECT_LE(start, 4.5f);

  StepSeconds(2.5f);
  EXPECT_NEAR(Speed(), (start + 0.6f) / 2.0f, 0.02f) << "half way down";
  // Together with the first 2.5 s this makes 5.05 s, just past the end of the fall.
  StepSeconds(2.55f);
  EXPECT_NEAR(Speed(), 0.6f, 1e-5f);
  StepSeconds(5.0f);
  EXPECT_NEAR(Speed(), 0.6f, 1e-5f);
  EXPECT_EQ(scene().Scheduler().Routines().CountFor(chaser.follow), 1u) << "the slow-down never ends";
}

TEST_F(ChaserPursuitTest, ANewSlowDownTakesOverFromTheOneRunning) {
  chaser.follow->ResetActions();
  data->runSpeed = 10.0f;
  chaser.follow->ResetActions();
  const float later = Speed();
  StepSeconds(2.5f);
  EXPECT_EQ(scene().Scheduler().Routines().CountFor(chaser.follow), 1u);
  // Half way through five seconds the speed is the mean of the later start and 0.6; an older
  // routine still writing its own curve would pull it away.
  EXPECT_NEAR(Speed(), (later + 0.6f) / 2.0f, 0.05f);
}

TEST_F(ChaserPursuitTest, ASecondLungeKeepsItsOwnSpeedWhileTheFirstAttacksSlowDownWouldStillRun) {
  PlaceRunner({0.0f, kGround, 10.0f});
  chaser.follow->Jump();
  chaser.brain->actionPerformed = true;
  chaser.brain->ResetBrain();  // the chase resumes at 4 to 4.5, slowing over five seconds
  StepSeconds(1.0f);
  const float chaseSpeed = Speed();
  ASSERT_GT(chaseSpeed, 3.0f);

  PlaceRunner({chaser.Position().x, kGround, chaser.Position().z + 10.0f});
  chaser.follow->Jump();
  const float lungeSpeed = Speed();
  EXPECT_NEAR(lungeSpeed, chaseSpeed / (5.5f * 1.5f), 1e-4f);
  // In this time a running slow-down would lower the chase speed by roughly 0.17 to 0.2 and
  // overwrite the lunge's much smaller speed, about 0.4, so an exact match shows that it stopped.
  StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(Speed(), lungeSpeed) << "nothing rewrites the lunge's speed";
  const float lungeLength = glm::length(chaser.follow->Direction());
  EXPECT_NEAR(SpeedOverAFrame(), lungeLength * lungeSpeed, 1e-2f) << "its ten units at the lunge's own pace";
}

TEST_F(ChaserPursuitTest, LetGoTheChaserStandsStillWhateverItsSpeedButKeepsFacingItsTarget) {
  PlaceRunner({0.0f, kGround, 10.0f});
  chaser.follow->Chase(true);
  ASSERT_GT(SpeedOverAFrame(), 4.0f);
  chaser.follow->Jump();  // even in a lunge
  chaser.follow->Disable();
  EXPECT_FALSE(chaser.follow->operational);
  const Vec3 at = chaser.Position();

  // A lunge would hold its line here. Once let go, the chaser turns to the runner again, now
  // straight along +x, while its position stays exactly the same.
  PlaceRunner({at.x + 10.0f, kGround, at.z});
  StepSeconds(1.0f);
  EXPECT_EQ(chaser.Position(), at);
  EXPECT_NEAR(glm::dot(chaser.Forward(), Vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-5f);

  LayPath({{-20.0f, 0.0f, 50.0f}, {20.0f, 0.0f, 50.0f}});
  chaser.follow->GoIntoEstimationMode(20.0f);  // his look-ahead point: (0, 0, 50)
  StepFrames(1);
  EXPECT_EQ(chaser.Position(), at);
  EXPECT_NEAR(glm::dot(chaser.Forward(), glm::normalize(Vec3(-at.x, 0.0f, 50.0f - at.z))), 1.0f, 1e-4f);
}

}  // namespace
