// Swipes in the Action phase: slow motion while the finger is down, one command on the lift,
// the gate that a command closes and its move reopens, and touches that never lift.
#include <gtest/gtest.h>

#include "RunnerFixture.h"
#include "game/core/DisableOnTouch.h"
#include "game/player/SwipeDetector.h"

using engine::TouchPhase;
using engine::Vec2;

namespace {

struct DragCase {
  engine::Vec3 drag;
  DraggedDirection expected;
};

TEST(SwipeDetector, TheWiderAxisWinsAndTheVerticalTakesTies) {
  const DragCase cases[] = {
      {{0, 0, 0}, DraggedDirection::Down},     // a tap is a burst
      {{10, 10, 0}, DraggedDirection::Up},     // diagonals count as vertical
      {{10, -10, 0}, DraggedDirection::Down},
      {{-30, 10, 0}, DraggedDirection::Left},
      {{31, -30, 0}, DraggedDirection::Right},
      {{5, -40, 0}, DraggedDirection::Down},
      {{0, 0.5f, 99}, DraggedDirection::Up},   // z plays no part
  };
  for (const DragCase& c : cases) {
    EXPECT_EQ(SwipeDetector::GetDragDirection(c.drag), c.expected) << c.drag.x << ", " << c.drag.y;
  }
}

class SwipeCommandTest : public testing_support::RunnerFixture {};

TEST_F(SwipeCommandTest, AnUpSwipeRunsInSlowMotionAndJumpsOnTheLiftUntilTheJumpReopensTheSwipes) {
  Down();
  EXPECT_FLOAT_EQ(TimeScale(), 0.25f);
  Hold({195, 500});
  EXPECT_FLOAT_EQ(TimeScale(), 0.25f);
  EXPECT_TRUE(Events("Command").empty());

  Lift({200, 600});
  ASSERT_EQ(Events("Command").size(), 1u);
  EXPECT_EQ(Events("Command")[0]["dir"], "Up");
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(Events("Jump").size(), 1u);
  EXPECT_FALSE(SwipesOpen());

  StepSeconds(0.9f);
  EXPECT_FALSE(SwipesOpen()) << "closed while the body is in the air";
  Swipe({0, 100});
  EXPECT_EQ(Events("Command").size(), 1u) << "a swipe during the jump gives nothing";
  StepSeconds(0.15f);
  EXPECT_TRUE(SwipesOpen());
  EXPECT_EQ(Events("MoveEnd"), (std::vector<nlohmann::json>{{{"move", "Jump"}}}));
}

TEST_F(SwipeCommandTest, ATapBurstsForOneRealSecondAndASecondBurstMeanwhileAddsNothing) {
  Swipe({0, 0});
  EXPECT_EQ(Events("Command").at(0)["dir"], "Down");
  EXPECT_FLOAT_EQ(move->CurrentLevelData.RunSpeed, 18.0f);
  EXPECT_TRUE(SwipesOpen()) << "the burst reopens the swipes at once";
  EXPECT_EQ(Events("SpeedBurst"), (std::vector<nlohmann::json>{{{"on", true}}}));

  StepSeconds(0.45f);
  Swipe({0, -80});  // its slow motion does not stretch the first burst
  EXPECT_EQ(Events("Command").size(), 2u);
  EXPECT_FLOAT_EQ(move->CurrentLevelData.RunSpeed, 18.0f);
  EXPECT_EQ(Events("SpeedBurst").size(), 1u);

  StepSeconds(0.45f);
  EXPECT_FLOAT_EQ(move->CurrentLevelData.RunSpeed, 18.0f);
  StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(move->CurrentLevelData.RunSpeed, 8.0f) << "one real second after the first tap";
  EXPECT_EQ(Events("SpeedBurst").back(), (nlohmann::json{{"on", false}}));
  EXPECT_FALSE(command->IsOnSpeedCommand);
}

TEST_F(SwipeCommandTest, ATouchBegunWhileClosedIsNotSlowedAndIsMeasuredFromTheLastAcceptedStart) {
  Swipe({0, 120});  // a jump closes the gate for a second
  Down(kCentre + Vec2(200, 0));
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  StepSeconds(1.1f);
  ASSERT_TRUE(SwipesOpen());
  Lift(kCentre + Vec2(200, -50));
  ASSERT_EQ(Events("Command").size(), 2u);
  EXPECT_EQ(Events("Command")[1]["dir"], "Right") << "(200, -50) from the jump's start, not (0, -50) from its own";
}

TEST_F(SwipeCommandTest, OnlyTheFirstFingerIsRead) {
  Frame({Finger(TouchPhase::Began, kCentre), Finger(TouchPhase::Began, {50, 50}, 1)});
  Frame({Finger(TouchPhase::Stationary, kCentre), Finger(TouchPhase::Ended, {380, 50}, 1)});
  EXPECT_TRUE(Events("Command").empty());
  EXPECT_FLOAT_EQ(TimeScale(), 0.25f);
  Lift(kCentre + Vec2(-90, 10));
  ASSERT_EQ(Events("Command").size(), 1u);
  EXPECT_EQ(Events("Command")[0]["dir"], "Left");
}

// A touch that never lifts: the system cancels it, or the swipes are switched off under it (the
// run reached the path's end). Neither commands, and the game leaves its slow motion.
enum class LostBy { Cancel, SwitchOff };

class LostTouchTest : public SwipeCommandTest, public testing::WithParamInterface<LostBy> {
 protected:
  void LoseTheTouch() {
    if (GetParam() == LostBy::Cancel) {
      Frame({Finger(TouchPhase::Cancelled, kCentre)});
      return;
    }
    swipes->SetEnabled(false);
    Hold();
    swipes->SetEnabled(true);           // the next Action phase, the same finger still down...
    Lift(kCentre + Vec2(0, 200));       // ...and lifting now
  }
};

TEST_P(LostTouchTest, GivesNoCommandAndTimeRunsAtOneAgain) {
  Down();
  ASSERT_FLOAT_EQ(TimeScale(), 0.25f);
  LoseTheTouch();
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  EXPECT_TRUE(Events("Command").empty());
  EXPECT_TRUE(SwipesOpen());

  Swipe({0, 100});
  ASSERT_EQ(Events("Command").size(), 1u) << "the next touch is a swipe as usual";
  EXPECT_EQ(Events("Command")[0]["dir"], "Up");
}

TEST_P(LostTouchTest, LeavesATimeScaleThatSomeoneElseSetMeanwhile) {
  Down();
  runtime.clock.SetTimeScale(0.0f);  // the action tutorial freezes the game under the finger
  LoseTheTouch();
  EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
}

// Switched off under a finger that stays down, the swipes give the game its full speed back at
// once: nothing waits for the lift, which may come only much later or never.
TEST_F(SwipeCommandTest, SwitchedOffUnderAHeldFingerTheGameRunsAtFullSpeedAtOnce) {
  Down();
  Hold();
  ASSERT_FLOAT_EQ(TimeScale(), 0.25f);
  swipes->SetEnabled(false);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << "in the frame it is switched off";
  for (int frame = 0; frame < 30; ++frame) {
    Hold();
    ASSERT_FLOAT_EQ(TimeScale(), 1.0f) << "the finger still down, frame " << frame;
  }
  EXPECT_TRUE(Events("Command").empty());
}

INSTANTIATE_TEST_SUITE_P(Touches, LostTouchTest, testing::Values(LostBy::Cancel, LostBy::SwitchOff),
                         [](const testing::TestParamInfo<LostBy>& info) {
                           return info.param == LostBy::Cancel ? "Cancelled" : "SwitchedOff";
                         });

TEST_F(SwipeCommandTest, TheTouchThatDismissesTheActionTutorialIsASlowMotionSwipe) {
  // The tutorial's finger-down handler runs in the input stage, before the swipe input's frame
  // step: it unfreezes the game, and the swipe's start then slows it to a quarter.
  engine::GameObject* tutorial = scene().CreateObject("ActionTutorial");
  tutorial->AddComponent<DisableOnTouch>();
  runtime.clock.SetTimeScale(0.0f);
  Down();
  EXPECT_FALSE(tutorial->ActiveSelf());
  EXPECT_FLOAT_EQ(TimeScale(), 0.25f);
  Lift(kCentre + Vec2(120, 0));
  ASSERT_EQ(Events("Command").size(), 1u);
  EXPECT_EQ(Events("Command")[0]["dir"], "Right");
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

}  // namespace
