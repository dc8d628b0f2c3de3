// The final-hit panel's tap window: a new touch within 1.65 s of real time shoots, none lets the
// boss tackle.
#include <gtest/gtest.h>

#include "FinalHitFixture.h"
#include "content/anim/RunnerAnimation.h"

namespace {

using engine::TouchPhase;

class TapWindowTest : public testing_support::FinalHitFixture {
 protected:
  TapWindowTest() { JointedBoss(); }

  /// The HUD shows the panel; returns the real time it opened at.
  double OpenPanel() {
    panel->SetActive(true);
    return runtime.clock.Realtime();
  }
  /// The runner is told to shoot: the trigger waits, or his clips have taken it up.
  bool Shot() const {
    return runnerAnimator->IsTriggerSet("Shoot") || runnerAnimator->CurrentStateName() == content::kRunnerShotState;
  }
};

struct TapCase {
  int tapFrame;  // frames after the panel opened; 0: no tap
  bool shoots;
};

class TapTimingTest : public TapWindowTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTimingTest, ATapInTimeShootsAndTheWindowClosesOnce) {
  const double openedAt = OpenPanel();
  const double gameOpenedAt = runtime.clock.Time();
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 0.2f);
  ASSERT_EQ(Named("FinalHitWindow").size(), 1u);
  EXPECT_EQ(Named("FinalHitWindow")[0].fields["open"], true);

  bool shot = false;  // his shot clip may be over before the last frame
  for (int frame = 1; frame <= 130; ++frame) {
    if (frame == GetParam().tapFrame) {
      Frame({Finger(0, TouchPhase::Began)});
    } else {
      Frame({});
    }
    shot = shot || Shot();
  }
  const std::vector<Event> window = Named("FinalHitWindow");
  ASSERT_EQ(window.size(), 2u) << "one outcome only";
  EXPECT_EQ(window[1].fields["open"], false);
  EXPECT_EQ(window[1].fields["tapped"], GetParam().shoots);
  EXPECT_EQ(shot, GetParam().shoots);
  EXPECT_EQ(Named("BossTackle").size(), GetParam().shoots ? 0u : 1u) << "a late timeout never overrides the tap";
  EXPECT_EQ(tapWindow->PlayerIsDead, !GetParam().shoots);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.0f);
  if (GetParam().shoots) {
    EXPECT_NEAR(window[1].gameTime - gameOpenedAt, 0.2 * GetParam().tapFrame * kFrame, 1e-3)
        << "slow motion until the tap";
  } else {
    EXPECT_GE(window[1].realtime - openedAt, 1.65 - 1e-6);
    EXPECT_LT(window[1].realtime - openedAt, 1.65 + kFrame) << "real time: the slow motion does not stretch it";
  }
}

INSTANTIATE_TEST_SUITE_P(Taps, TapTimingTest,
                         ::testing::Values(TapCase{10, true}, TapCase{96, true},  // 1.6 s: still in time
                                           TapCase{0, false}));

TEST_F(TapWindowTest, AFingerAlreadyOnTheScreenDoesNotCountOnlyANewOne) {
  Frame({Finger(1, TouchPhase::Began)});
  OpenPanel();
  // Sixty frames are one second, still inside the window, so the panel is open because the resting
  // finger was ignored and not because of the timing.
  for (int frame = 0; frame < 60; ++frame) Frame({Finger(1, TouchPhase::Stationary)});
  EXPECT_FALSE(Shot());
  EXPECT_TRUE(panel->ActiveSelf()) << "still waiting";

  Frame({Finger(1, TouchPhase::Stationary), Finger(2, TouchPhase::Began)});
  EXPECT_TRUE(Shot());
  EXPECT_FALSE(panel->ActiveSelf());
}

// Two fingers landing in the same frame are one tap: one outcome, one shot, and the window's
// end later changes nothing.
TEST_F(TapWindowTest, TwoFingersInOneFrameGiveOneOutcomeOnly) {
  OpenPanel();
  Frame({Finger(1, TouchPhase::Began), Finger(2, TouchPhase::Began)});
  bool shot = Shot();  // his shot clip is over within the two seconds
  for (int frame = 0; frame < 120; ++frame) {
    Frame({});
    shot = shot || Shot();
  }
  const std::vector<Event> window = Named("FinalHitWindow");
  ASSERT_EQ(window.size(), 2u) << "opened, then closed once";
  EXPECT_EQ(window[1].fields["tapped"], true);
  EXPECT_TRUE(shot);
  EXPECT_FALSE(tapWindow->PlayerIsDead);
  EXPECT_TRUE(Named("BossTackle").empty());
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.0f);
}

TEST_F(TapWindowTest, AMissedTapLetsTheBossTackleAndTheRunnerFallsAQuarterSecondLater) {
  shootCamera->SetPriority(1);  // as the touchdown leaves it
  OpenPanel();
  StepFrames(1);
  ASSERT_EQ(LiveCamera(), shootCamera);
  ASSERT_TRUE(StepUntilEvent("BossTackle", 2.0f));
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.0f) << "back to full speed with the tackle";
  EXPECT_TRUE(bossAnimator->IsTriggerSet("Tackle"));
  ASSERT_TRUE(StepUntilEvent("Fail", 0.5f));
  EXPECT_NEAR(Named("Fail")[0].gameTime - Named("BossTackle")[0].gameTime, 0.25, kFrame + 1e-6);
  EXPECT_EQ(Named("Fail")[0].fields["byBoss"], true);
  StepFrames(1);
  EXPECT_EQ(LiveCamera(), shootCamera) << "the boss's failure leaves the player's view on the shot camera";
}

}  // namespace
