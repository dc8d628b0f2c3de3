// A chaser as the level builds him: the parts the game finds on him, his controller and clips
// (when their events fire, that no pose goes through the turf, a run whose planted foot keeps
// pace with his running speed) and the jump's turn onto his mark.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/anim/ChaserAnimation.h"
#include "content/characters/HumanoidProportions.h"
#include "content/scene/ChaserBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ai/AiAnimationEvent.h"
#include "game/ai/AiAnimator.h"
#include "game/ai/AiBrain.h"
#include "game/ai/AiFieldOfView.h"
#include "game/ai/AiFollow.h"
#include "game/characters/FigureFixture.h"
#include "game/player/PlayerForward.h"

namespace characters_tests {
namespace {

using engine::AnimatorParameterType;
using engine::Vec3;

class ChaserRigTest : public FigureFixture {
 protected:
  static constexpr int kPlayerChar = 9;
  static constexpr int kAiChar = 10;
  static constexpr int kAiSight = 14;
  static constexpr float kTurf = 2.0f;

  ChaserRigTest() {
    scene().SetLayerName(kPlayerChar, "PlayerChar");
    scene().SetLayerName(kAiChar, "AiChar");
    scene().SetLayerName(kAiSight, "AiSight");
  }

  /// A chaser authored at `at` on a turf at kTurf, woken as his level group wakes him.
  engine::GameObject& AddChaser(Vec3 at = {0.0f, AiFieldOfView::kPlacementHeight, 0.0f}, float sight = 9.0f) {
    engine::GameObject* chaser = nullptr;
    scene().Build([&] {
      engine::GameObject* group = scene().CreateObject("Level1");
      content::ChaserSetup setup{"Chaser_1_1", at, sight, 0.0f};
      chaser = content::BuildChaser(scene(), group->transform(), TestLook(), setup, {kAiChar, kAiSight}, kTurf,
                                    content::MakeChaserController())
                   .root;
    });
    return *chaser;
  }
  static engine::GameObject& Model(engine::GameObject& chaser) {
    return chaser.GetComponent<AiAnimator>()->MyAnimator()->gameObject();
  }
  static engine::Animator& Controller(engine::GameObject& chaser) { return *chaser.GetComponent<AiAnimator>()->MyAnimator(); }
  static engine::Transform& Pelvis(engine::GameObject& chaser) { return *Model(chaser).transform().Find("Base HumanPelvis"); }

  static engine::Transform* Bone(engine::GameObject& chaser, std::string_view name) { return Below(chaser.transform(), name); }
  static engine::Transform* Below(engine::Transform& at, std::string_view name) {
    if (at.gameObject().name == name) return &at;
    for (engine::Transform* child : at.Children()) {
      if (engine::Transform* found = Below(*child, name)) return found;
    }
    return nullptr;
  }

  /// Lowest world height of every mesh below `object`, the shoes apart and the rest apart.
  struct Lowest {
    float shoes = 1e9f;
    float body = 1e9f;
  };
  static Lowest LowestNow(engine::GameObject& object) {
    Lowest lowest;
    for (const engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
      const bool shoe = renderer->gameObject().name.ends_with("Shoe");
      const engine::Mat4 toWorld = renderer->gameObject().transform().LocalToWorldMatrix();
      float low = 1e9f;
      for (const Vec3& p : renderer->mesh->Positions()) low = std::min(low, (toWorld * engine::Vec4(p, 1.0f)).y);
      float& slot = shoe ? lowest.shoes : lowest.body;
      slot = std::min(slot, low);
    }
    return lowest;
  }

  /// Plays `state` from its start and returns the lowest points of the figure over its length,
  /// sampled every frame. `seeing` is what keeps him in that state meanwhile.
  Lowest LowestThrough(engine::GameObject& chaser, const char* state, float seconds, bool seeing) {
    engine::Animator& animator = Controller(chaser);
    animator.SetBool("CanSeePlayer", seeing);
    EXPECT_TRUE(animator.Play(state));
    Lowest lowest;
    for (int f = 0; f * kStep <= seconds; ++f) {
      Frames(1);
      const Lowest now = LowestNow(Model(chaser));
      lowest.shoes = std::min(lowest.shoes, now.shoes);
      lowest.body = std::min(lowest.body, now.body);
    }
    return lowest;
  }
};

TEST_F(ChaserRigTest, TheRootCarriesTheBrainItsSightAndPursuitAndTheModelItsAnimationHooks) {
  engine::GameObject& chaser = AddChaser({3.0f, AiFieldOfView::kPlacementHeight, 12.0f}, 11.0f);
  Frames(1);
  auto* brain = chaser.GetComponent<AiBrain>();
  auto* sight = chaser.GetComponent<AiFieldOfView>();
  ASSERT_NE(brain, nullptr);
  ASSERT_NE(sight, nullptr);
  EXPECT_NE(chaser.GetComponent<AiFollow>(), nullptr);
  ASSERT_NE(chaser.GetComponent<AiAnimator>(), nullptr);

  // The sight sphere: a trigger of his range on the root, which has no body of its own.
  ASSERT_TRUE(sight->detectionCollider);
  EXPECT_EQ(&sight->detectionCollider->gameObject(), &chaser);
  EXPECT_TRUE(sight->detectionCollider->isTrigger);
  EXPECT_FLOAT_EQ(sight->detectionCollider->radius, 11.0f);
  EXPECT_EQ(chaser.layer, kAiSight);
  EXPECT_EQ(chaser.GetComponent<engine::Rigidbody>(), nullptr);

  engine::GameObject& model = Model(chaser);
  EXPECT_NE(model.GetComponent<AiAnimationEvent>(), nullptr);
  engine::Transform& pelvis = Pelvis(chaser);
  EXPECT_EQ(pelvis.Parent(), &model.transform()) << "the pelvis is the model's direct child";
  EXPECT_EQ(brain->Pelvis.Get(), &pelvis) << "the first body below the root is the pelvis's";
  const auto bodies = chaser.GetComponentsInChildren<engine::Rigidbody>();
  EXPECT_GE(bodies.size(), 11u);
  for (const engine::Rigidbody* body : bodies) {
    EXPECT_TRUE(body->isKinematic) << body->gameObject().name;
    EXPECT_EQ(body->gameObject().layer, kAiChar) << body->gameObject().name;
  }

  // Placed at the placement height, his feet on the turf below it.
  EXPECT_FLOAT_EQ(chaser.transform().Position().y, AiFieldOfView::kPlacementHeight);
  EXPECT_NEAR(LowestNow(model).shoes, kTurf, 0.06f);
}

TEST_F(ChaserRigTest, TheControllerOffersTheFourParametersAndIsSound) {
  const std::shared_ptr<const engine::AnimatorController> controller = content::MakeChaserController();
  EXPECT_TRUE(controller->Problems().empty()) << controller->Problems().front();
  const struct {
    const char* name;
    AnimatorParameterType type;
  } expected[] = {{"CanSeePlayer", AnimatorParameterType::Bool},
                  {"Jump", AnimatorParameterType::Trigger},
                  {"Tackle", AnimatorParameterType::Trigger},
                  {"IdleCycleOffset", AnimatorParameterType::Float}};
  ASSERT_EQ(controller->parameters.size(), std::size(expected));
  for (const auto& e : expected) {
    const engine::AnimatorParameter* parameter = controller->FindParameter(engine::Animator::StringToHash(e.name));
    ASSERT_NE(parameter, nullptr) << e.name;
    EXPECT_EQ(parameter->type, e.type) << e.name;
  }
}

TEST_F(ChaserRigTest, HeIdlesUnseeingThenCrouchesAndRunsAndStandsAgainWhenHeLosesSight) {
  engine::GameObject& chaser = AddChaser();
  engine::Animator& animator = Controller(chaser);
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), content::kChaserIdleState);
  animator.SetBool("CanSeePlayer", true);
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), content::kChaserReadyState);
  Frames(static_cast<int>(content::kChaserReadySeconds / kStep) + 1);
  EXPECT_EQ(animator.CurrentStateName(), content::kChaserRunState);
  animator.SetBool("CanSeePlayer", false);
  Frames(16);
  EXPECT_EQ(animator.CurrentStateName(), content::kChaserIdleState);
}

// Chasers on one controller idle out of step: each begins the loop where its offset says.
TEST_F(ChaserRigTest, TwoChasersIdleApartByTheirCycleOffsets) {
  engine::GameObject& first = AddChaser({-3.0f, AiFieldOfView::kPlacementHeight, 0.0f});
  engine::GameObject& second = AddChaser({3.0f, AiFieldOfView::kPlacementHeight, 0.0f});
  Frames(1);
  // What the field of view's Idle entry sets before the frame; here set by hand to known values.
  Controller(first).Play(content::kChaserRunState);
  Controller(second).Play(content::kChaserRunState);
  Controller(first).SetFloat("IdleCycleOffset", 0.1f);
  Controller(second).SetFloat("IdleCycleOffset", 0.6f);
  Frames(1);
  ASSERT_EQ(Controller(first).CurrentStateName(), content::kChaserIdleState);
  ASSERT_EQ(Controller(second).CurrentStateName(), content::kChaserIdleState);
  EXPECT_NEAR(Controller(second).NormalizedTime() - Controller(first).NormalizedTime(), 0.5f, 1e-4f);
}

// Each attack, set while he runs, plays its clip, fires its events once at their times and gets
// up into the run; the pelvis is off the catching layer from its event on.
TEST_F(ChaserRigTest, TheAttacksFireTheirEventsAtTheirTimesAndGetUpIntoTheRun) {
  const struct {
    const char* trigger;
    const char* state;
    float seconds;
    std::vector<std::pair<const char*, float>> events;
  } attacks[] = {
      {"Jump", content::kChaserJumpState, content::kChaserDiveSeconds,
       {{"RotationOnJump", content::kChaserDiveTurnEventSeconds},
        {"DisablePelvisCollider", content::kChaserDiveLandingSeconds}}},
      {"Tackle", content::kChaserTackleState, content::kChaserTackleSeconds,
       {{"DisablePelvisCollider", content::kChaserTackleDownSeconds}}},
  };
  engine::GameObject& chaser = AddChaser();
  engine::Animator& animator = Controller(chaser);
  auto* recorder = Model(chaser).AddComponent<EventRecorder>();
  for (const char* event : {"RotationOnJump", "DisablePelvisCollider"}) recorder->Listen(event);
  Frames(1);
  animator.SetBool("CanSeePlayer", true);
  Frames(40);
  for (const auto& attack : attacks) {
    SCOPED_TRACE(attack.trigger);
    ASSERT_EQ(animator.CurrentStateName(), content::kChaserRunState);
    Pelvis(chaser).gameObject().layer = kAiChar;  // as the brain's reset leaves it
    recorder->heard.clear();
    animator.SetTrigger(attack.trigger);
    const long first = runtime.clock.FrameCount() + 1;
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), attack.state);
    const float lastEvent = attack.events.back().second;
    Frames(static_cast<int>(std::ceil(lastEvent / kStep)) - 2);
    EXPECT_EQ(Pelvis(chaser).gameObject().layer, kAiChar) << "catching until the event";
    Frames(2);
    EXPECT_EQ(Pelvis(chaser).gameObject().layer, kPlayerChar) << "not catching once down";
    Frames(static_cast<int>((attack.seconds - lastEvent) / kStep) + 4);
    ASSERT_EQ(recorder->heard.size(), attack.events.size());
    for (std::size_t i = 0; i < attack.events.size(); ++i) {
      const auto& [message, seconds] = attack.events[i];
      EXPECT_EQ(recorder->heard[i].second, message);
      EXPECT_EQ(recorder->heard[i].first, first + static_cast<long>(std::ceil(seconds / kStep)) - 1) << message;
    }
    EXPECT_EQ(animator.CurrentStateName(), content::kChaserRunState);
    Frames(16);
  }
}

// Every clip keeps the whole figure above the turf, lying on it after a dive or a tackle too.
// A shoe turns with its shin (there is no ankle), so a toe or heel may dip a few centimetres.
TEST_F(ChaserRigTest, NoClipPutsAnyPartOfHimThroughTheTurf) {
  engine::GameObject& chaser = AddChaser();
  Frames(1);
  const struct {
    const char* state;
    float seconds;
  } clips[] = {{content::kChaserIdleState, content::kChaserIdleSeconds},
               {content::kChaserReadyState, content::kChaserReadySeconds},
               {content::kChaserRunState, 2.0f * content::kChaserRunCycleSeconds},
               {content::kChaserJumpState, content::kChaserDiveSeconds},
               {content::kChaserTackleState, content::kChaserTackleSeconds}};
  for (const auto& clip : clips) {
    const bool seeing = clip.state != std::string_view(content::kChaserIdleState);
    const Lowest lowest = LowestThrough(chaser, clip.state, clip.seconds, seeing);
    EXPECT_GT(lowest.body, kTurf - 0.01f) << clip.state;
    EXPECT_GT(lowest.shoes, kTurf - 0.06f) << clip.state;
  }
}

// The foot on the turf moves back under him at his full running speed, so running at that speed
// he does not slide. Measured along the way his root faces, 240 frames a second, three cycles.
TEST_F(ChaserRigTest, HisPlantedFootMovesBackAtTheChasersRunningSpeed) {
  engine::GameObject& chaser = AddChaser();
  Frames(1);
  Controller(chaser).SetBool("CanSeePlayer", true);
  ASSERT_TRUE(Controller(chaser).Play(content::kChaserRunState));
  const engine::HumanoidBones bones = [&] {
    engine::HumanoidBones b;
    b.leftLowerLeg = Bone(chaser, "LeftLowerLeg");
    b.rightLowerLeg = Bone(chaser, "RightLowerLeg");
    return b;
  }();
  ASSERT_NE(bones.leftLowerLeg, nullptr);
  ASSERT_NE(bones.rightLowerLeg, nullptr);
  const auto ankle = [&](const engine::Transform& shin) {
    return chaser.transform().InverseTransformPoint(shin.TransformPoint({0.0f, -content::proportions::kLowerLeg, 0.0f}));
  };
  const float step = 1.0f / 240.0f;
  StepFrames(1, step);  // the first pose of the run
  const float planted = kTurf - AiFieldOfView::kPlacementHeight + content::proportions::kAnkleHeight + 0.003f;
  float travelled = 0.0f, plantedSeconds = 0.0f;
  Vec3 previous[2] = {ankle(*bones.leftLowerLeg), ankle(*bones.rightLowerLeg)};
  for (int f = 0; f < static_cast<int>(3.0f * content::kChaserRunCycleSeconds / step); ++f) {
    StepFrames(1, step);
    const Vec3 now[2] = {ankle(*bones.leftLowerLeg), ankle(*bones.rightLowerLeg)};
    for (int side = 0; side < 2; ++side) {
      if (now[side].y < planted && previous[side].y < planted) {
        travelled += previous[side].z - now[side].z;
        plantedSeconds += step;
      }
      previous[side] = now[side];
    }
  }
  ASSERT_GT(plantedSeconds, 0.2f) << "each foot spends part of every cycle on the turf";
  EXPECT_NEAR(travelled / plantedSeconds, content::kChaserStrideSpeed, 0.05f * content::kChaserStrideSpeed);
}

// The clips face the model's +x and the model stands turned back a quarter: he runs the way his
// root faces, and the jump's turn leaves him diving at his mark, two units ahead of the runner.
TEST_F(ChaserRigTest, HeRunsTheWayHisRootFacesAndDivesAtTheRunnersPath) {
  engine::GameObject* runner = scene().CreateObject("Runner");
  engine::GameObject* body = scene().CreateObject("PlayerBody", &runner->transform());
  runner->AddComponent<PlayerForward>()->playerBody = &body->transform();
  runner->transform().SetPosition({6.0f, kTurf, 8.0f});
  engine::GameObject& chaser = AddChaser();
  const auto azimuth = [](Vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); };
  const auto facing = [&] { return engine::Rotate(Pelvis(chaser).Rotation(), {0.0f, 0.0f, 1.0f}); };
  Frames(1);
  Controller(chaser).SetBool("CanSeePlayer", true);
  ASSERT_TRUE(Controller(chaser).Play(content::kChaserRunState));
  Frames(4);
  EXPECT_NEAR(azimuth(facing()), azimuth(chaser.transform().Forward()), 8.0f);

  Controller(chaser).SetTrigger("Jump");
  Frames(static_cast<int>(std::ceil(0.3f / kStep)));
  const Vec3 mark = runner->transform().GetChild(0)->Position() + 2.0f * Vec3(0.0f, 0.0f, 1.0f) - chaser.transform().Position();
  EXPECT_NEAR(azimuth(facing()), azimuth(mark), 8.0f);
}

}  // namespace
}  // namespace characters_tests
