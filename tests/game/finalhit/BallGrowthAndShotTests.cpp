// The carried ball: its growth per collected ball, the runner's turn to the boss and the shot.
#include <gtest/gtest.h>

#include "FinalHitFixture.h"

namespace {

using engine::Vec3;

// Growth is checked on two values: the scaler's own magnitude, which ScaleUp changes at once, and
// the ball's transform, which needs stepped frames to catch up.
class BallGrowthTest : public testing_support::FinalHitFixture {
 protected:
  float BallSize() const { return ball->localScale.x; }
};

TEST_F(BallGrowthTest, EachBallAddsOnePointTwoUntilThePastTheCapStep) {
  // Balls collected so far, the ball's scale factor and the shot's force.
  struct Row {
    int balls;
    float factor;
    float force;
  };
  // Each ball adds 1.2 up to the seventh, 1 + 7 * 1.2 = 9.4, and the force is 60 times the factor,
  // so 2.2 gives 132. Rows must stay in ascending order of balls, because one scaler is carried
  // through the whole table.
  const Row table[] = {{0, 1.0f, 60.0f},  {1, 2.2f, 132.0f}, {2, 3.4f, 204.0f}, {3, 4.6f, 276.0f},
                       {4, 5.8f, 348.0f}, {5, 7.0f, 420.0f}, {6, 8.2f, 492.0f}, {7, 9.4f, 564.0f},
                       {8, 9.4f, 564.0f}, {12, 9.4f, 564.0f}};
  int collected = 0;
  for (const Row& row : table) {
    // Collects only the difference to the previous row: going from 8 to 12 calls ScaleUp four more
    // times.
    while (collected < row.balls) {
      scaler->ScaleUp();
      ++collected;
    }
    EXPECT_NEAR(scaler->currentScaleMagnitude, row.factor, 1e-4f) << row.balls << " balls";
    EXPECT_NEAR(scaler->GetScaleMult(), row.force, 1e-3f) << row.balls << " balls";
  }
  // No frame has run since the first ScaleUp, so the tweens need this time before the transform
  // can be read.
  StepSeconds(0.4f);
  EXPECT_NEAR(BallSize(), 9.4f, 1e-4f) << "the ball shows the capped size";
  EXPECT_NEAR(ball->localScale.z, 9.4f, 1e-4f);
}

TEST_F(BallGrowthTest, TwoQuickBallsEndAtTheSecondSizeAQuarterSecondAfterTheFirstTweenEnds) {
  scaler->ScaleUp();
  StepSeconds(0.1f);
  scaler->ScaleUp();
  // Now at 0.4 s: the first tween ended at 0.35 s, while the second, begun at 0.1 s, runs until
  // 0.45 s.
  StepSeconds(0.3f);  // the first tween has landed (on 2.2), the second one writes last
  EXPECT_GT(BallSize(), 2.3f);
  EXPECT_LT(BallSize(), 3.4f - 1e-3f) << "0.3 s after the second ball it is still growing";
  StepSeconds(0.05f + kFrame);
  EXPECT_NEAR(BallSize(), 3.4f, 1e-4f);
  StepSeconds(0.5f);
  EXPECT_NEAR(BallSize(), 3.4f, 1e-4f) << "and stays";
}

TEST_F(BallGrowthTest, GrowthRunsInRealTimeWhileShrinkingFollowsTheGame) {
  runtime.clock.SetTimeScale(0.0f);  // the level-1 tutorial's freeze
  scaler->ScaleUp();
  // One frame beyond the tween's 0.35 s, so that rounding in the summed frame times can't leave it
  // just short of its end.
  StepSeconds(0.35f + kFrame);
  EXPECT_NEAR(BallSize(), 2.2f, 1e-4f);

  scaler->ScaleDown();
  StepSeconds(1.0f);
  EXPECT_NEAR(BallSize(), 2.2f, 1e-4f) << "frozen with the game";
  runtime.clock.SetTimeScale(1.0f);
  StepSeconds(0.35f + kFrame);
  // 2.2 - 2.4 would turn the ball inside out; it stops at the smallest size instead.
  EXPECT_NEAR(scaler->currentScaleMagnitude, glm::length(scaler->MinScale), 1e-4f);
  EXPECT_NEAR(BallSize(), glm::length(scaler->MinScale), 1e-4f);
}

class ShotTest : public testing_support::FinalHitFixture {
 protected:
  ShotTest() { JointedBoss(); }
};

TEST_F(ShotTest, AtTheFinalHitTheRunnerTurnsOnTheSpotToTheBossAndTheShotCameraTakesHisSide) {
  runner->transform().SetPosition({-3.0f, 0.0f, 10.0f});
  // Taken before the phase starts, as both the expected direction and the check that he stays put
  // depend on it.
  const Vec3 standing = runner->transform().Position();
  phases()->FinalHitPhase();

  const Vec3 toAim = glm::normalize(hitPoint->Position() - standing);
  EXPECT_NEAR(glm::dot(runner->transform().Forward(), toAim), 1.0f, 1e-5f) << "tilted up to the aim point too";
  EXPECT_EQ(runner->transform().Position(), standing);
  EXPECT_FLOAT_EQ(shootCamera->gameObject().GetComponent<engine::CameraFollowStage>()->followOffset.x, -4.0f)
      << "a runner left of the centre line gets the camera on his left";
  EXPECT_EQ(shootCamera->Priority(), 1);
}

TEST_F(ShotTest, TheBallIsHeldInTheHandUntilTheShotThenFliesAThirdOfASecondAndHitsTheBoss) {
  const Vec3 before = ball->Position();
  player->SendMessage("StickBallToFollow");
  EXPECT_EQ(ball->Parent(), hand);
  EXPECT_NEAR(glm::distance(ball->Position(), before), 0.0f, 1e-5f) << "taken where it was";

  // Both ends of the line are read before the shot, which detaches the ball and later strikes the
  // boss.
  const Vec3 start = ball->Position();
  const Vec3 target = hitPoint->Position();
  player->SendMessage("Shoot");
  EXPECT_EQ(ball->Parent(), nullptr);
  ASSERT_EQ(Named("Shoot").size(), 1u);

  // Each frame of the flight places the ball one step further along the line to the aim point.
  int placements = 1;  // the first, at once, at the start
  float lastAlong = 0.0f;
  const float length = glm::distance(start, target);
  // The limit of 40 ends the loop if the hit never comes; the checks below then fail instead of
  // the test hanging.
  while (Named("BossHit").empty() && placements < 40) {
    StepFrames(1);
    // On the frame of the impact the ball already has its body, so the in-flight checks no longer
    // apply.
    if (!Named("BossHit").empty()) break;
    ++placements;
    const Vec3 at = ball->Position();
    const float along = glm::distance(at, start) / length;
    // The share is measured from the ball's own distance to the start, so this catches sideways
    // drift but not wrong pace; the next check demands progress on every frame.
    EXPECT_NEAR(glm::distance(start + (target - start) * along, at), 0.0f, 1e-4f) << "on the line";
    EXPECT_GT(along, lastAlong);
    lastAlong = along;
    EXPECT_EQ(ball->gameObject().GetComponent<engine::Rigidbody>(), nullptr) << "still flying";
  }
  // A third of a second is 20 frames at 60 a second; one more is allowed for rounding.
  EXPECT_GE(placements, 20);
  EXPECT_LE(placements, 21);
  EXPECT_GT(lastAlong, 0.95f);
  ASSERT_EQ(Named("BossHit").size(), 1u);
  EXPECT_EQ(LiveCamera(), bossCamera) << "the boss's camera shows the flight, over the shot camera";
  EXPECT_FLOAT_EQ(Named("BossHit")[0].fields["force"].get<float>(), 60.0f) << "no ball collected";
  auto* body = ball->gameObject().GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr) << "a free ball from the impact on";
  EXPECT_TRUE(body->useGravity);
  EXPECT_FALSE(body->isKinematic);
}

}  // namespace
