// The runner's controller on a built figure: its parameters, when its clips' events fire, and a
// run whose planted foot keeps pace with the ground.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "content/anim/LegIk.h"
#include "content/anim/RunnerAnimation.h"
#include "content/characters/HumanoidProportions.h"
#include "game/characters/FigureFixture.h"

namespace characters_tests {
namespace {

using engine::AnimatorParameterType;
using engine::Vec3;

class RunnerAnimationTest : public FigureFixture {
 protected:
  RunnerAnimationTest() {
    Build();
    Animate(content::MakeRunnerController());
    for (const char* event : {"CommandDodgeRight", "CommandDodgeLeft", "StickBallToFollow", "Shoot"}) {
      recorder->Listen(event);
    }
  }

  /// Lets him start running and settles the fade from standing.
  void StartRunning() {
    animator->SetBool("Idle", false);
    Frames(32);
    ASSERT_EQ(animator->CurrentStateName(), content::kRunnerRunState);
    ASSERT_FALSE(animator->IsInTransition());
  }

  Vec3 Ankle(const engine::Transform& lowerLeg) const {
    return rig.model->transform().InverseTransformPoint(lowerLeg.TransformPoint({0.0f, -content::proportions::kLowerLeg, 0.0f}));
  }
};

TEST_F(RunnerAnimationTest, ControllerOffersTheSixParametersAndIsSound) {
  const engine::AnimatorController& controller = *animator->controller;
  EXPECT_TRUE(controller.Problems().empty()) << controller.Problems().front();
  const struct {
    const char* name;
    AnimatorParameterType type;
  } expected[] = {{"Idle", AnimatorParameterType::Bool},       {"DodgeRight", AnimatorParameterType::Trigger},
                  {"DodgeLeft", AnimatorParameterType::Trigger}, {"Run", AnimatorParameterType::Trigger},
                  {"Jump", AnimatorParameterType::Trigger},      {"Shoot", AnimatorParameterType::Trigger}};
  ASSERT_EQ(controller.parameters.size(), std::size(expected));
  for (const auto& e : expected) {
    const engine::AnimatorParameter* parameter = controller.FindParameter(engine::Animator::StringToHash(e.name));
    ASSERT_NE(parameter, nullptr) << e.name;
    EXPECT_EQ(parameter->type, e.type) << e.name;
  }
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), content::kRunnerIdleState) << "he stands until the run starts";
}

// Each move, set while he runs, plays its clip; its event fires once, on the first frame whose
// clip time reaches the event's constant (the frame the trigger is taken counts as the first).
TEST_F(RunnerAnimationTest, MovesFireTheirEventsOnceAtTheirTimes) {
  const struct {
    const char* trigger;
    const char* state;
    std::vector<std::pair<const char*, float>> events;
  } moves[] = {
      {"DodgeRight", content::kRunnerDodgeRightState, {{"CommandDodgeRight", content::kRunnerDodgeEventSeconds}}},
      {"DodgeLeft", content::kRunnerDodgeLeftState, {{"CommandDodgeLeft", content::kRunnerDodgeEventSeconds}}},
      {"Jump", content::kRunnerJumpState, {}},
      {"Shoot", content::kRunnerShotState,
       {{"StickBallToFollow", content::kRunnerStickBallEventSeconds}, {"Shoot", content::kRunnerShootEventSeconds}}},
  };
  StartRunning();
  for (const auto& move : moves) {
    SCOPED_TRACE(move.trigger);
    recorder->heard.clear();
    animator->SetTrigger(move.trigger);
    const long first = runtime.clock.FrameCount() + 1;
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), move.state);
    Frames(95);  // a second and a half: every clip has ended
    ASSERT_EQ(recorder->heard.size(), move.events.size());
    for (std::size_t i = 0; i < move.events.size(); ++i) {
      const auto& [message, seconds] = move.events[i];
      EXPECT_EQ(recorder->heard[i].second, message);
      EXPECT_EQ(recorder->heard[i].first, first + static_cast<long>(std::ceil(seconds / kStep)) - 1) << message;
    }
    const bool returnsToRun = std::string_view(move.trigger) != "Shoot";
    EXPECT_EQ(animator->CurrentStateName(), returnsToRun ? content::kRunnerRunState : content::kRunnerShotState);
  }
  animator->SetTrigger("Run");
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), content::kRunnerRunState) << "the shot runs on when told";
  Frames(8);  // the fade runs to its end before the next transition
  animator->SetBool("Idle", true);
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), content::kRunnerIdleState);
}

// The foot on the ground moves back under him at the run's stride speed, so carried forward at
// that speed he does not slide. Sampled at 240 frames a second over three cycles.
TEST_F(RunnerAnimationTest, PlantedFootMovesBackAtTheStrideSpeed) {
  StartRunning();
  const float step = 1.0f / 240.0f;
  float travelled = 0.0f, plantedSeconds = 0.0f;
  Vec3 previous[2] = {Ankle(*rig.bones.leftLowerLeg), Ankle(*rig.bones.rightLowerLeg)};
  const int frames = static_cast<int>(3.0f * content::kRunnerRunCycleSeconds / step);
  for (int f = 0; f < frames; ++f) {
    StepFrames(1, step);
    const Vec3 now[2] = {Ankle(*rig.bones.leftLowerLeg), Ankle(*rig.bones.rightLowerLeg)};
    for (int side = 0; side < 2; ++side) {
      // Planted: at ankle height over the ground (within a few millimetres) at both ends of the frame.
      const float ground = content::proportions::kAnkleHeight + 0.003f;
      if (now[side].y < ground && previous[side].y < ground) {
        travelled += previous[side].z - now[side].z;
        plantedSeconds += step;
      }
      previous[side] = now[side];
    }
  }
  ASSERT_GT(plantedSeconds, 0.15f) << "each foot spends part of every cycle on the ground";
  EXPECT_NEAR(travelled / plantedSeconds, content::kRunnerStrideSpeed, 0.05f * content::kRunnerStrideSpeed);
}

// The leg solver the clips are built on reaches any point in reach, knees bending forward.
TEST(LegIkTest, AnklesReachTheirTargetsWithTheKneesForward) {
  const struct {
    Vec3 pelvis;
    float pelvisPitch;
    Vec3 left, right;
  } cases[] = {
      {{0.0f, 0.97f, 0.0f}, 0.0f, {-0.105f, 0.08f, 0.0f}, {0.105f, 0.08f, 0.0f}},
      {{0.0f, 0.88f, 0.0f}, 10.0f, {-0.105f, 0.08f, 0.3f}, {0.105f, 0.5f, -0.1f}},
      {{0.05f, 0.8f, 0.0f}, -5.0f, {-0.3f, 0.08f, 0.1f}, {0.12f, 0.45f, 0.1f}},
  };
  for (const auto& c : cases) {
    content::HumanoidPose pose;
    pose.pelvisPosition = c.pelvis;
    pose.Turn(content::Bone::Pelvis, {c.pelvisPitch, 0.0f, 0.0f});
    content::PlaceAnkles(pose, {c.left, c.right});
    const content::AnklePlacement reached = content::AnklesOf(pose);
    EXPECT_NEAR(glm::distance(reached.left, c.left), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(reached.right, c.right), 0.0f, 1e-3f);
    // A knee bent the natural way swings the shin back: a positive turn about x.
    EXPECT_LE(engine::Rotate(pose[content::Bone::RightLowerLeg], Vec3(0.0f, -1.0f, 0.0f)).z, 1e-4f);
  }
}

}  // namespace
}  // namespace characters_tests
