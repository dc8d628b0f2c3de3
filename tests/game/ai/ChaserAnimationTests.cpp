// The chaser's animation hooks: the seeing flag with a fresh idle-cycle offset, the attack
// triggers and their at-once callbacks, and the jump clip's two events on the model.
#include <cmath>
#include <string_view>

#include <gtest/gtest.h>

#include "ChaserFixture.h"

using engine::Vec3;

namespace {

class ChaserAnimationTest : public testing_support::ChaserFixture {
 protected:
  ChaserAnimationTest() {
    chaser = AddChaser({0.0f, 0.0f, 0.0f}, 0.01f);
    StepFrames(1);
  }
  float Offset() const { return chaser.controller->GetFloat("IdleCycleOffset"); }
  Chaser chaser;
};

TEST_F(ChaserAnimationTest, EachSeeingOrNotSeeingEntryDrawsAFreshIdleCycleOffset) {
  chaser.animator->SetAnimations(true);
  const float first = Offset();
  chaser.animator->SetAnimations(true);
  const float second = Offset();
  EXPECT_TRUE(chaser.controller->GetBool("CanSeePlayer"));
  EXPECT_NE(first, second);
  for (float offset : {first, second}) {
    EXPECT_GE(offset, 0.0f);
    EXPECT_LE(offset, 1.0f);
  }
  chaser.animator->SetAnimations(false);
  EXPECT_FALSE(chaser.controller->GetBool("CanSeePlayer"));
  EXPECT_NE(Offset(), second);
}

TEST_F(ChaserAnimationTest, TheAttackAnimationsFireTheirTriggerAndCallBackBeforeReturning) {
  for (const char* trigger : {"Jump", "Tackle"}) {
    const bool jump = std::string_view(trigger) == "Jump";
    bool triggerSetWhenCalledBack = false;
    int calls = 0;
    const AiAnimator::Callback callback = [&] {
      ++calls;
      triggerSetWhenCalledBack = chaser.controller->IsTriggerSet(trigger);
    };
    if (jump) {
      chaser.animator->PlayJumpAnimation(callback);
    } else {
      chaser.animator->PlayTackleAnimation(callback);
    }
    EXPECT_EQ(calls, 1) << trigger;
    EXPECT_TRUE(triggerSetWhenCalledBack) << trigger;
    chaser.controller->ResetTrigger(trigger);
  }
}

TEST_F(ChaserAnimationTest, RotationOnJumpFacesTwoUnitsAheadOfTheRunnerLessAQuarterTurn) {
  PlaceRunner({0.0f, kGround, 10.0f});  // straight ahead of the model, facing +z
  auto* events = chaser.model->GetComponent<AiAnimationEvent>();
  events->RotationOnJump();
  EXPECT_NEAR(chaser.model->transform().EulerAngles().y, 270.0f, 1e-3f);
  EXPECT_NEAR(chaser.Forward().z, 1.0f, 1e-6f) << "the root keeps its direction";

  PlaceRunner({10.0f, kGround, 0.0f}, {0.0f, 0.0f, -1.0f});  // to the right, running back
  events->RotationOnJump();
  // Seen from the model the point is at (10, 0, -2): a yaw of atan2(10, -2), less 90.
  EXPECT_NEAR(chaser.model->transform().EulerAngles().y, glm::degrees(std::atan2(10.0f, -2.0f)) - 90.0f, 1e-3f);
}

TEST_F(ChaserAnimationTest, TheJumpClipTurnsTheModelAndTakesThePelvisOffTheCatchingLayerUntilTheReset) {
  PlaceRunner({0.0f, kGround, 10.0f});
  CameraEvents::Instance()->AcceptTargetLookAt(&chaser.pelvis->transform());
  chaser.brain->PerformAction(AiState::Jump);
  StepSeconds(0.25f + 0.3f);  // the wind-up, then the clip's events at 0.1 s and 0.2 s
  EXPECT_NEAR(chaser.model->transform().EulerAngles().y, 270.0f, 1.0f);
  EXPECT_EQ(chaser.pelvis->layer, kPlayerCharLayer);
  EXPECT_FALSE(Framed(chaser.pelvis->transform()));

  chaser.brain->ResetBrain();
  EXPECT_EQ(chaser.pelvis->layer, kAiCharLayer);
}

}  // namespace
