// The runner's moves: the dodge handed from command to clip event to body slide, the jump along
// its curve, the shake that moves silence, the shutdown on failure and the turn to face the end.
#include <cmath>

#include <gtest/gtest.h>

#include "RunnerFixture.h"

using engine::Vec2;
using engine::Vec3;

namespace {

class RunnerMovesTest : public testing_support::RunnerFixture {
 protected:
  // Reads the level data the moves change in place, so it gives the speed in force now: 8.0 plain,
  // 8.4 with the dodge bonus.
  float Speed() const { return move->CurrentLevelData.RunSpeed; }
  // The position is relative to the player, the body's parent, so the forward run does not show in
  // it and a finished move reads as zero.
  Vec3 BodyAt() const { return body->transform().localPosition; }
};

// Measured from the swipe, the event comes at about 0.1 s, the way out ends at 0.6 s and the way
// back at 0.85 s. The steps add up to 0.15, 0.6, 0.75 and 0.9 s, one look in each stage.
TEST_F(RunnerMovesTest, ALeftSwipeDodgesAtTheClipsEventOutInHalfASecondAndBackInAQuarter) {
  Swipe({-150, 20});
  EXPECT_EQ(Events("Command").at(0)["dir"], "Left");
  EXPECT_TRUE(forward->OnAction);
  EXPECT_FALSE(SwipesOpen());
  EXPECT_TRUE(Events("Dodge").empty()) << "the slide waits for the clip's event";

  StepSeconds(0.15f);  // the event, 0.1 s into the clip
  ASSERT_EQ(Events("Dodge"), (std::vector<nlohmann::json>{{{"dir", "Left"}}}));
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
  EXPECT_FLOAT_EQ(Speed(), 8.0f) << "no bonus on the way out";

  StepSeconds(0.45f);
  // This look falls right at the turning point, so the tolerance lets the body be a frame short of
  // it or already on its way back.
  EXPECT_NEAR(BodyAt().x, -2.5f, 0.2f);
  StepSeconds(0.15f);
  EXPECT_FLOAT_EQ(Speed(), 8.4f) << "the bonus on the way back";
  EXPECT_GT(BodyAt().x, -2.5f);
  EXPECT_FALSE(SwipesOpen());

  StepSeconds(0.15f);
  EXPECT_EQ(BodyAt(), Vec3(0.0f)) << "exactly back";
  EXPECT_FLOAT_EQ(Speed(), 8.0f);
  EXPECT_FALSE(forward->OnAction);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, kCameraShake);
  EXPECT_TRUE(SwipesOpen());
  EXPECT_EQ(Events("MoveEnd"), (std::vector<nlohmann::json>{{{"move", "Dodge"}}}));
}

TEST_F(RunnerMovesTest, ADodgeCommandDuringAMoveSetsNoTrigger) {
  // Set by hand to stand for a move under way. No real move runs here, so nothing else would clear
  // it again below.
  forward->OnAction = true;
  playerAnimator->DodgeRight();
  playerAnimator->DodgeLeft();
  EXPECT_FALSE(animator->IsTriggerSet("DodgeRight"));
  EXPECT_FALSE(animator->IsTriggerSet("DodgeLeft"));
  forward->OnAction = false;
  forward->DodgeOnControls(true);
  EXPECT_TRUE(animator->IsTriggerSet("DodgeRight"));
  EXPECT_TRUE(forward->OnAction);
}

TEST_F(RunnerMovesTest, WithoutTheClipsEventThereIsNoSlideAndTheSwipesStayClosed) {
  animator->SetEnabled(false);  // as after a failure: the clips neither play nor fire
  Swipe({150, 0});
  StepSeconds(2.0f);
  EXPECT_TRUE(Events("Dodge").empty());
  EXPECT_EQ(BodyAt(), Vec3(0.0f));
  // The command closed the gate and the end of a slide reopens it. With no slide there is no end,
  // however long the wait.
  EXPECT_FALSE(SwipesOpen());
}

TEST_F(RunnerMovesTest, AJumpRisesTwoUnitsIsBackDownAtPointEightAndEndsAfterOneSecond) {
  // Starting off zero shows that the jump adds to the body's own height: the top is 1.2 + 2 = 3.2,
  // and the landing is at 1.2.
  body->transform().localPosition = {0.3f, 1.2f, 0.0f};
  int landed = 0;
  forward->PlayerJump([&] { ++landed; });
  EXPECT_TRUE(animator->IsTriggerSet("Jump"));
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);

  StepSeconds(0.4f);  // the curve's top key, authored at 0.4 s
  EXPECT_NEAR(BodyAt().y, 3.2f, 0.05f);
  EXPECT_FLOAT_EQ(BodyAt().x, 0.3f) << "only the height changes";
  StepSeconds(0.4f);
  EXPECT_NEAR(BodyAt().y, 1.2f, 0.05f);
  // At 0.95 s the body has been down since 0.8 s, yet the jump is not over: the callback and the
  // shake wait for the full second, passed at 1.05 s.
  StepSeconds(0.15f);
  EXPECT_EQ(landed, 0);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
  StepSeconds(0.1f);
  EXPECT_EQ(landed, 1);
  EXPECT_NEAR(BodyAt().y, 1.2f, 1e-4f);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, kCameraShake);
}

TEST_F(RunnerMovesTest, DisableStopsADodgeWhereItStandsAndLeavesTheSwipesClosedAndTheShakeOff) {
  Swipe({150, 0});
  // About 0.3 s into the half second out, so the body is caught between the middle and 2.5.
  StepSeconds(0.4f);
  ASSERT_EQ(Events("Dodge").size(), 1u);
  // A slowed clock makes it visible that Disable itself puts the time scale back to 1.
  runtime.clock.SetTimeScale(0.25f);
  forward->Disable();
  const Vec3 stoppedAt = BodyAt();
  EXPECT_GT(stoppedAt.x, 0.5f);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(forward->Enabled());
  StepSeconds(1.0f);
  EXPECT_EQ(BodyAt(), stoppedAt);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
  EXPECT_FALSE(SwipesOpen());
  EXPECT_TRUE(Events("MoveEnd").empty());
}

TEST_F(RunnerMovesTest, ANewPathPhaseRecentresOnTheBodyAndTurnsUprightToFacePlusZInHalfASecond) {
  player->transform().SetPosition({4.0f, 2.0f, 10.0f});
  // A quarter turn away from +z, which is yaw 0, so the turn has 90 degrees to cover.
  player->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  body->transform().localPosition = {0.0f, 0.0f, 1.5f};  // a body left ahead of the carried object
  // Taken before the call, because the player is about to move onto this point while the body must
  // not appear to move.
  const Vec3 bodyWorld = body->transform().Position();

  forward->FixParentChildPosition();
  EXPECT_NEAR(glm::distance(player->transform().Position(), bodyWorld), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(body->transform().localPosition), 0.0f, 1e-4f);
  EXPECT_EQ(body->transform().Parent(), &player->transform());

  StepSeconds(0.25f);
  const float yaw = player->transform().EulerAngles().y;
  // An even turn would be near 45 degrees here. The wide band leaves room for easing and for whole
  // frames.
  EXPECT_GT(yaw, 20.0f);
  EXPECT_LT(yaw, 70.0f) << "half way round";
  StepSeconds(0.3f);
  // The last turn step written is the last progress below 1: within a frame's turn of +z.
  EXPECT_GT(player->transform().Forward().z, std::cos(glm::radians(3.0f)));
  const Vec3 euler = player->transform().EulerAngles();
  // Euler angles wrap, so a tiny negative roll may read as 359.999. Taking the shorter way round
  // makes that 0.001.
  EXPECT_NEAR(std::min(euler.z, 360.0f - euler.z), 0.0f, 1e-3f) << "no roll";
  EXPECT_NEAR(glm::distance(body->transform().Position(), bodyWorld), 0.0f, 1e-4f);
}

}  // namespace
