// The chaser's brain: its state entries, the attack cycle's real-time steps whatever the time
// scale, the gate against a second attack, the reset, and letting a chaser go.
#include <cstdint>

#include <gtest/gtest.h>

#include "ChaserFixture.h"
#include "engine/platform/Random.h"

using engine::Vec3;

namespace {

class ChaserBrainTest : public testing_support::ChaserFixture {
 protected:
  ChaserBrainTest() {
    chaser = AddChaser({0.0f, 0.0f, 0.0f});
    StepFrames(1);
  }
  /// Routines running on the pursuit: stop curves and slow-downs.
  std::size_t PursuitRoutines() { return scene().Scheduler().Routines().CountFor(chaser.follow); }

  Chaser chaser;
};

// The parameter is the time scale. At 0.25, sixty frames are one real second but only a quarter
// second of game time, so a step timed by the game clock would come too late.
class AttackCycleTest : public ChaserBrainTest, public testing::WithParamInterface<float> {};

TEST_P(AttackCycleTest, WindsUpForAQuarterSecondSlowsDownAtThreeQuartersAndUnlistsAtOneAndAQuarter) {
  runtime.clock.SetTimeScale(GetParam());  // 60 frames are one second of real time either way
  chaser.brain->PerformAction(AiState::Jump);
  EXPECT_TRUE(chaser.brain->actionPerformed);
  EXPECT_TRUE(Listed()) << "listed in the danger area from the request on";

  // At 60 frames a second 0.25 s is 15 frames: after 14 the wind-up still runs, and the next frame
  // enters the attack.
  StepFrames(14);
  EXPECT_EQ(chaser.brain->MyState(), AiState::Idle) << "still winding up";
  EXPECT_FALSE(chaser.follow->IsLunging());
  StepFrames(1);
  EXPECT_EQ(chaser.brain->MyState(), AiState::Jump);
  EXPECT_EQ(chaser.controller->CurrentStateName(), "JumpAttack") << "the attack animation plays";
  EXPECT_TRUE(chaser.follow->IsLunging());
  EXPECT_EQ(Events("ChaserAttack"), (std::vector<nlohmann::json>{{{"id", -1}, {"attack", "Jump"}}}));

  // 15 + 29 = 44 frames, one short of the 45 that make 0.75 s.
  StepFrames(29);
  EXPECT_EQ(PursuitRoutines(), 0u) << "no stop curve yet";
  StepFrames(1);
  EXPECT_EQ(PursuitRoutines(), 1u) << "the grab stop curve, 0.5 s after the attack";

  // 45 + 29 = 74 frames, one short of the 75 that make 1.25 s.
  StepFrames(29);
  EXPECT_TRUE(Listed());
  StepFrames(1);
  EXPECT_FALSE(Listed());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, AttackCycleTest, testing::Values(1.0f, 0.25f));

TEST_F(ChaserBrainTest, ASecondRequestDuringTheCycleIsIgnored) {
  chaser.brain->PerformAction(AiState::Tackle);
  chaser.brain->PerformAction(AiState::Jump);
  StepSeconds(1.0f);
  EXPECT_EQ(chaser.brain->MyState(), AiState::Tackle);
  EXPECT_EQ(Events("ChaserAttack").size(), 1u);
  EXPECT_EQ(Events("ChaserAttack")[0]["attack"], "Tackle");
  EXPECT_FALSE(chaser.controller->IsTriggerSet("Jump"));
}

TEST_F(ChaserBrainTest, AWholeAttackEndsInAResetAfterWhichTheNextRequestIsTaken) {
  chaser.brain->PerformAction(AiState::Tackle);
  StepSeconds(0.5f);
  // Set by hand because the fixture's controller has no tackle clip to do it. Without this line
  // the layer check after the reset would pass even if the reset left the layer alone.
  chaser.pelvis->layer = kPlayerCharLayer;  // as the attack clip's event leaves it
  StepSeconds(0.5f);
  EXPECT_TRUE(Events("ChaserReset").empty());

  StepSeconds(3.0f);  // the tackle stop curve takes about two seconds of game time
  ASSERT_EQ(Events("ChaserReset").size(), 1u);
  EXPECT_FALSE(chaser.brain->actionPerformed);
  EXPECT_EQ(chaser.brain->Pelvis.Get(), &chaser.pelvis->transform());
  EXPECT_EQ(chaser.pelvis->layer, kAiCharLayer) << "the pelvis catches the runner again";
  EXPECT_FALSE(chaser.follow->IsLunging());

  chaser.brain->PerformAction(AiState::Jump);
  StepSeconds(0.3f);
  EXPECT_EQ(chaser.brain->MyState(), AiState::Jump);
  EXPECT_EQ(Events("ChaserAttack").size(), 2u);
}

TEST_F(ChaserBrainTest, TheSightFlagEntersChaseOrIdleForTheAnimationAndThePursuit) {
  chaser.brain->CanSeePlayer(true);
  EXPECT_EQ(chaser.brain->MyState(), AiState::Chase);
  EXPECT_TRUE(chaser.controller->GetBool("CanSeePlayer"));
  EXPECT_TRUE(chaser.follow->IsChasing());

  chaser.brain->CanSeePlayer(false);
  EXPECT_EQ(chaser.brain->MyState(), AiState::Idle);
  EXPECT_FALSE(chaser.controller->GetBool("CanSeePlayer"));
  EXPECT_FALSE(chaser.follow->IsChasing());
}

TEST_F(ChaserBrainTest, SeeingTheRunnerDuringALungeSwitchesTheChaseOnButKeepsTheLungeLine) {
  PlaceRunner({0.0f, kGround, 10.0f});
  chaser.brain->PerformAction(AiState::Jump);
  StepSeconds(0.3f);
  ASSERT_TRUE(chaser.follow->IsLunging());
  // Taken once the lunge has begun and before the runner moves 8 units sideways, so a chaser still
  // turning after him would show a different direction.
  const Vec3 line = chaser.follow->Direction();

  PlaceRunner({8.0f, kGround, 10.0f});
  chaser.brain->CanSeePlayer(true);
  StepFrames(5);
  EXPECT_EQ(chaser.brain->MyState(), AiState::Chase);
  EXPECT_TRUE(chaser.follow->IsChasing());
  EXPECT_EQ(chaser.follow->Direction(), line) << "the lunge does not turn after him";
}

// The runner leaves the sight sphere between the lunge and the moment its stop curve is due:
// the brain has gone Idle, so no stop curve starts, no reset comes, and the chaser runs on along
// its lunge for the rest of the level without attacking again.
TEST_F(ChaserBrainTest, LosingSightMidLungeStartsNoStopCurveAndTheLungeRunsOn) {
  PlaceRunner({0.0f, kGround, 4.0f});
  StepFrames(2);
  ASSERT_TRUE(chaser.sight->CanSeePlayer());
  chaser.brain->PerformAction(AiState::Jump);
  StepSeconds(0.4f);
  ASSERT_TRUE(chaser.follow->IsLunging());
  const Vec3 line = chaser.follow->Direction();

  PlaceRunner(kFarAway);
  StepFrames(2);
  ASSERT_FALSE(chaser.sight->CanSeePlayer()) << "out of sight";
  EXPECT_EQ(chaser.brain->MyState(), AiState::Idle);
  StepSeconds(0.5f);  // past the stop curve's moment, 0.75 s into the cycle
  EXPECT_EQ(PursuitRoutines(), 0u) << "no stop curve";
  StepSeconds(3.0f);
  EXPECT_TRUE(Events("ChaserReset").empty()) << "no reset";
  EXPECT_TRUE(chaser.follow->IsLunging()) << "the lunge goes on";
  EXPECT_EQ(chaser.follow->Direction(), line);
  EXPECT_TRUE(chaser.brain->actionPerformed) << "and no second attack";
}

TEST_F(ChaserBrainTest, AStateOutsideTheFourChangesNothingButIsStoredWhenWrittenAsTheState) {
  chaser.brain->CanSeePlayer(true);
  // Entering the seeing or not-seeing animation draws a new offset, so an unchanged one shows that
  // the animator was not called.
  const float offset = chaser.controller->GetFloat("IdleCycleOffset");
  const auto outside = static_cast<AiState>(7);

  // AcceptState only enters a state, while SetMyState further down also stores it. That is why the
  // state still reads Chase here but 7 there, with the chase running on in both cases.
  chaser.brain->AcceptState(outside);
  EXPECT_EQ(chaser.brain->MyState(), AiState::Chase);
  EXPECT_TRUE(chaser.follow->IsChasing());
  EXPECT_FALSE(chaser.follow->IsLunging());
  EXPECT_EQ(chaser.controller->GetFloat("IdleCycleOffset"), offset);

  chaser.brain->SetMyState(outside);
  EXPECT_EQ(chaser.brain->MyState(), outside);
  EXPECT_TRUE(chaser.follow->IsChasing());
  EXPECT_TRUE(Events("ChaserAttack").empty());
}

TEST_F(ChaserBrainTest, LetGoBetweenTheAttackAndTheSlowDownStopsTheChaserAndEndsTheCycle) {
  PlaceRunner({0.0f, kGround, 10.0f});
  chaser.brain->PerformAction(AiState::Jump);
  // 0.4 s lies between the attack at 0.25 s and the slow-down at 0.75 s.
  StepSeconds(0.4f);
  ASSERT_TRUE(chaser.follow->IsLunging());

  chaser.brain->LetGo();
  const Vec3 stoppedAt = chaser.Position();
  EXPECT_FALSE(chaser.follow->operational);
  EXPECT_FALSE(chaser.controller->GetBool("CanSeePlayer"));
  EXPECT_EQ(chaser.brain->MyState(), AiState::Jump) << "LetGo enters Idle without storing it";
  StepFrames(1);
  EXPECT_EQ(chaser.root->GetComponent<AiFieldOfView>(), nullptr) << "the sight is gone";

  // About 0.92 s into the cycle: past 0.75 s but short of 1.25 s, so the chaser is still listed.
  // The 0.4 s step below brings it to about 1.32 s.
  StepSeconds(0.5f);  // past the slow-down's moment: it finds the chaser let go
  EXPECT_EQ(chaser.Position(), stoppedAt);
  EXPECT_TRUE(Listed()) << "the cycle still unlists it at 1.25 s";
  StepSeconds(0.4f);
  EXPECT_FALSE(Listed());

  StepSeconds(3.0f);
  EXPECT_TRUE(Events("ChaserReset").empty()) << "no stop curve ran";
  EXPECT_TRUE(chaser.brain->actionPerformed) << "and nothing attacks again";
  EXPECT_EQ(chaser.Position(), stoppedAt);
}

TEST_F(ChaserBrainTest, AChaserLetGoMakesNoRequestInWhatIsLeftOfTheFrame) {
  // Both ranges are set, so the outcome does not depend on which attack is drawn. At 15 units the
  // runner is inside the sight range of 20 but too far away to attack.
  data->grabStartRange = data->tackleStartRange = 5.0f;
  PlaceRunner({0.0f, kGround, 15.0f});
  StepFrames(2);
  ASSERT_TRUE(chaser.sight->CanSeePlayer());
  ASSERT_FALSE(chaser.brain->actionPerformed);

  PlaceRunner(chaser.Position() + Vec3(0.0f, 0.0f, 2.0f));  // within range for the next check
  chaser.brain->LetGo();  // its sight is destroyed only at the frame's end
  StepFrames(1);
  EXPECT_FALSE(chaser.brain->actionPerformed);
  EXPECT_FALSE(Listed());
}

TEST_F(ChaserBrainTest, TheNextAttackIsTheJumpForADrawAboveOneHalfAndTheTackleOtherwise) {
  int jumps = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    runtime.random.Seed(seed);
    const float r = engine::Random::Value();
    // Seeding again makes ChooseRandomAction draw the same value as r; without it the choice would
    // rest on the next draw.
    runtime.random.Seed(seed);
    chaser.brain->ChooseRandomAction();
    EXPECT_EQ(chaser.sight->MyAction, r > 0.5f ? AiActions::JumpOnPlayer : AiActions::TackleIntoPlayer) << r;
    jumps += chaser.sight->MyAction == AiActions::JumpOnPlayer ? 1 : 0;
  }
  // Shows that the 20 seeds fell on both sides of one half. Had they all fallen on one side, a
  // choice stuck on one action would pass the check in the loop.
  EXPECT_GT(jumps, 0);
  EXPECT_LT(jumps, 20);
}

}  // namespace
