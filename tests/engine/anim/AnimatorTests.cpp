// The animation controller on a small rig: parameters, transitions, poses and clip events.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "support/SceneFixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::Pair;

namespace {

// Counts the clip events that reach its object, with the frame they arrived in.
struct EventRecorder final : Component {
  // Kept in order of arrival, so a test can check the sequence and the frames together.
  std::vector<std::pair<long, std::string>> heard;
  void Listen(const std::string& message) {
    // The message is captured by value because the handler runs long after this call, when the
    // caller's string may be gone.
    BindMessage(message, [this, message] { heard.emplace_back(Time().FrameCount(), message); });
  }
};

class AnimatorTest : public testing_support::SceneFixture {
 protected:
  // Frames of 1/8 s: clip times then add up without rounding.
  static constexpr float kStep = 0.125f;

  // Builds the rig Runner > Hips > Arm, with the recorder and the animator both on the root. Clip
  // keys name the bones below it, and clip events reach the recorder because it sits on the
  // animator's own object. The log sink goes in first, so warnings from the setup are caught too.
  AnimatorTest() {
    Log::SetSink([this](LogLevel level, std::string_view text) {
      // The text arrives as a view, so it is copied into a string that outlasts the call.
      if (level == LogLevel::Warning) warnings.emplace_back(text);
    });
    GameObject* root = scene().CreateObject("Runner");
    GameObject* hips = scene().CreateObject("Hips", &root->transform());
    arm = &scene().CreateObject("Arm", &hips->transform())->transform();
    recorder = root->AddComponent<EventRecorder>();
    animator = root->AddComponent<Animator>();
  }
  // The sink holds this fixture's pointer and writes to its warnings, so it must be gone before
  // the fixture is.
  ~AnimatorTest() override { Log::ResetSink(); }

  void Frames(int count) { StepFrames(count, kStep); }

  // The clip starts without keys or events; the tests add them before the clip is played.
  static std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->lengthSeconds = length;
    clip->loop = loop;
    return clip;
  }

  // The arm is only ever keyed about the x axis and by at most 80 degrees, so its pitch reads back
  // as the keyed angle itself.
  float ArmPitch() const { return glm::degrees(glm::pitch(arm->localRotation)); }

  Animator* animator = nullptr;
  EventRecorder* recorder = nullptr;
  Transform* arm = nullptr;
  std::vector<std::string> warnings;
};

TEST_F(AnimatorTest, ClipEventsArriveOnTheFrameTheirTimeIsPassedAndOncePerPass) {
  auto run = Clip("Run", 1.0f, true);
  // Added before the earlier event on purpose: what is heard must follow clip time, not the order
  // of adding.
  run->AddEvent(0.3f, "Step");
  run->AddEvent(0.0f, "Start");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Run", run);
  animator->controller = controller;
  recorder->Listen("Step");
  recorder->Listen("Start");

  Frames(12);  // 1.5 s: the second pass begins on frame 8, at exactly 1 s
  // Step at 0.3 s is passed between frame 2 (0.25 s) and frame 3 (0.375 s). In the second pass it
  // is due at 1.3 s, between frame 10 (1.25 s) and frame 11 (1.375 s).
  EXPECT_THAT(recorder->heard, ElementsAre(Pair(1, "Start"), Pair(3, "Step"), Pair(8, "Start"), Pair(11, "Step")));
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopFiresItsLastEventOnceAndHoldsItsEndPose) {
  auto shoot = Clip("Shoot", 1.0f, false);
  // The event sits exactly on the clip's end, which is reached on frame 8 (8 x 0.125 s = 1 s) and
  // must still count as passed.
  shoot->AddEvent(1.0f, "Shoot");
  shoot->AddRotationKey("Arm", 0.0f, IdentityQuat());
  shoot->AddRotationKey("Arm", 1.0f, AngleAxis(60.0f, Vec3(1, 0, 0)));
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Shoot", shoot);
  animator->controller = controller;
  recorder->Listen("Shoot");

  Frames(4);
  EXPECT_NEAR(ArmPitch(), 30.0f, 0.1f);
  // Now 24 frames, or 3 s, have gone by: two clip lengths past the end, in which neither the event
  // nor the pose may start over.
  Frames(20);
  EXPECT_THAT(recorder->heard, ElementsAre(Pair(8, "Shoot")));
  EXPECT_NEAR(ArmPitch(), 60.0f, 0.1f);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, ADisabledAnimatorNeitherPosesNorFiresEvents) {
  auto wave = Clip("Wave", 1.0f, true);
  wave->AddEvent(0.5f, "Wave");
  wave->AddRotationKey("Arm", 0.0f, IdentityQuat());
  wave->AddRotationKey("Arm", 1.0f, AngleAxis(80.0f, Vec3(1, 0, 0)));
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Wave", wave);
  animator->controller = controller;
  recorder->Listen("Wave");

  // Stops at 0.25 s, short of the event at 0.5 s, so nothing has been heard yet.
  Frames(2);
  const float pitchWhenStopped = ArmPitch();
  // The unary plus turns each lambda into a plain function pointer. Without it the two would have
  // different types and could not share one list.
  for (auto stop : {+[](Animator& a) { a.SetEnabled(false); }, +[](Animator& a) { a.gameObject().SetActive(false); }}) {
    stop(*animator);
    Frames(13);  // not a whole number of loops, so a clip that kept running would show
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_FLOAT_EQ(ArmPitch(), pitchWhenStopped);
    // Both switches are put back, whichever one was used, so the second round starts from a
    // running animator again. No frame runs in between, so the clip stays at 0.25 s.
    animator->SetEnabled(true);
    animator->gameObject().SetActive(true);
  }
  // Enabled again it carries on from where it stood: 0.25 s in, so the event comes 2 frames later.
  const long resumed = runtime.clock.FrameCount();
  Frames(2);
  EXPECT_THAT(recorder->heard, ElementsAre(Pair(resumed + 2, "Wave")));
}

TEST_F(AnimatorTest, AnEventThatDisablesTheAnimatorStopsItsLaterEventsOfThatFrame) {
  auto fall = Clip("Fall", 1.0f, false);
  fall->AddEvent(0.05f, "Ragdoll");
  fall->AddEvent(0.1f, "Thud");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Fall", fall);
  animator->controller = controller;
  recorder->Listen("Thud");
  // The handler switches the animator off while the animator is still delivering the events of
  // that frame.
  recorder->BindMessage("Ragdoll", [this] { animator->SetEnabled(false); });
  // Both events, at 0.05 s and 0.1 s, fall inside the first step of 0.125 s, so they are due
  // together and Ragdoll comes first. The two further frames would show a Thud that was merely put
  // off.
  Frames(3);
  EXPECT_TRUE(recorder->heard.empty());
}

// Idle, Run, Sprint and Fall, steered by a bool, a float and an any-state fall.
class AnimatorTransitionTest : public AnimatorTest {
 protected:
  // Declares the parameters first, then the states, then the transitions that name both. Idle is
  // added first and is the state the animator starts in. The transitions are given no fade time,
  // so the tests can expect the new state on the frame a transition fires.
  AnimatorTransitionTest() {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Running");
    controller->AddFloat("Speed");
    controller->AddFloat("Height");
    controller->AddTrigger("Jump");
    controller->AddTrigger("Shoot");
    for (const char* name : {"Idle", "Run", "Sprint", "Fall", "Jump", "Shoot"}) {
      // The name is wrapped in a string so that the text is compared, not the pointers. Jump alone
      // does not loop, since its way back waits for the clip's end.
      controller->AddState(name, Clip(name, 1.0f, std::string(name) != "Jump"));
    }
    controller->AddTransition("Idle", "Run").conditions = {AnimatorCondition::BoolEquals("Running", true)};
    controller->AddTransition("Run", "Idle").conditions = {AnimatorCondition::BoolEquals("Running", false)};
    controller->AddTransition("Idle", "Sprint").conditions = {AnimatorCondition::FloatAbove("Speed", 5.0f)};
    // Height starts at 0, which is not below -1, so this stays quiet until a test lowers it.
    controller->AddTransition("Any", "Fall").conditions = {AnimatorCondition::FloatBelow("Height", -1.0f)};
    controller->AddTransition("Idle", "Jump").conditions = {AnimatorCondition::Trigger("Jump")};
    AnimatorTransition& land = controller->AddTransition("Jump", "Idle");
    // This transition has no conditions, so the exit time is what lets it fire: 1.0 means one full
    // length of the clip.
    land.hasExitTime = true;
    land.exitTime = 1.0f;
    controller->AddTransition("Run", "Shoot").conditions = {AnimatorCondition::Trigger("Shoot")};
    animator->controller = controller;
  }
};

TEST_F(AnimatorTransitionTest, ConditionsOnBoolsAndFloatsPickTheNextState) {
  struct Case {
    const char* name;
    void (*set)(Animator&);
    const char* expected;
  };
  // The threshold row pins the comparison as strict: a speed of exactly 5 is not above 5 and stays
  // in Idle.
  const Case cases[] = {
      {"nothing set", [](Animator&) {}, "Idle"},
      {"bool true", [](Animator& a) { a.SetBool("Running", true); }, "Run"},
      {"float above", [](Animator& a) { a.SetFloat("Speed", 6.0f); }, "Sprint"},
      {"float at the threshold", [](Animator& a) { a.SetFloat("Speed", 5.0f); }, "Idle"},
      {"any-state first",
       [](Animator& a) {
         // With both values set, Idle could go to Run or to Fall. Ending in Fall shows that
         // any-state transitions are tried before the state's own.
         a.SetBool("Running", true);
         a.SetFloat("Height", -2.0f);
       },
       "Fall"},
  };
  for (const Case& c : cases) {
    // The cases share one animator, so the state and the three parameters are put back first.
    // Sprint, for one, has no transition to Idle and would leak into the next case.
    ASSERT_TRUE(animator->Play("Idle"));
    animator->SetBool("Running", false);
    animator->SetFloat("Speed", 0.0f);
    animator->SetFloat("Height", 0.0f);
    c.set(*animator);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), c.expected) << c.name;
  }
}

TEST_F(AnimatorTransitionTest, ATriggerStartsItsTransitionAndIsConsumed) {
  animator->SetTrigger("Jump");
  EXPECT_TRUE(animator->IsTriggerSet("Jump"));
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Jump");
  EXPECT_FALSE(animator->IsTriggerSet("Jump"));
  // The jump clip ends after 1 s and its exit-time transition returns to Idle, without re-jumping.
  Frames(9);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  // Another full second in Idle: a trigger still set would have started a second jump here.
  Frames(8);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTransitionTest, ATriggerNoTransitionCanUseWaitsUntilOneCanOrItIsReset) {
  // Only the transition out of Run uses this trigger, so in Idle it has nothing to start and must
  // stay set.
  animator->SetTrigger("Shoot");
  Frames(3);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_TRUE(animator->IsTriggerSet("Shoot"));
  animator->SetBool("Running", true);
  // Two transitions are needed, Idle to Run on the bool and then Run to Shoot on the waiting
  // trigger, so two frames are given.
  Frames(2);
  EXPECT_EQ(animator->CurrentStateName(), "Shoot");

  animator->SetTrigger("Jump");
  // No frame runs between the two calls, so it is the reset that clears the trigger and not a
  // transition.
  animator->ResetTrigger("Jump");
  EXPECT_FALSE(animator->IsTriggerSet("Jump"));
}

TEST_F(AnimatorTransitionTest, ParametersTheControllerLacksAreSimplyNotSet) {
  animator->SetBool("Flying", true);
  animator->SetTrigger("Fly");
  // Parameters can also be addressed by hash; an unknown hash is passed over as quietly as an
  // unknown name.
  animator->SetFloat(Animator::StringToHash("Altitude"), 3.0f);
  EXPECT_FALSE(animator->GetBool("Flying"));
  EXPECT_EQ(animator->GetFloat("Altitude"), 0.0f);
  EXPECT_TRUE(warnings.empty());
  // A parameter of another kind is an authoring slip worth a word.
  animator->SetBool("Speed", true);
  EXPECT_EQ(warnings.size(), 1u);
  // The mismatched write is dropped and not converted: true does not turn up as 1.
  EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
}

// Two chasers idling on one controller: each enters the idle as far into its loop as its own
// offset says, the first state included, and a wrapped or missing offset behaves.
TEST_F(AnimatorTest, AStateWithACycleOffsetBeginsThatFarIntoItsClipEachTimeItIsEntered) {
  auto idle = Clip("Idle", 2.0f, true);
  idle->AddRotationKey("Arm", 0.0f, IdentityQuat());
  idle->AddRotationKey("Arm", 2.0f, AngleAxis(80.0f, Vec3(1, 0, 0)));
  idle->AddEvent(0.0f, "Breathe");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddFloat("IdleCycleOffset");
  controller->AddBool("Moving");
  // AddState returns the index of the new state, used here to reach the state and name its offset
  // parameter.
  controller->states[controller->AddState("Idle", idle)].cycleOffsetParameter = "IdleCycleOffset";
  controller->AddState("Run", Clip("Run", 1.0f, true));
  controller->AddTransition("Idle", "Run").conditions = {AnimatorCondition::BoolEquals("Moving", true)};
  controller->AddTransition("Run", "Idle").conditions = {AnimatorCondition::BoolEquals("Moving", false)};
  EXPECT_TRUE(controller->Problems().empty());
  animator->controller = controller;
  recorder->Listen("Breathe");

  // Set before the first frame: the first state takes it too. The event at the loop's start is
  // passed over, as the loop was entered half-way.
  animator->SetFloat("IdleCycleOffset", 0.5f);
  Frames(1);
  // The loop is 2 s long and entered half-way, at 1 s; the same frame then advances it by 0.125 s,
  // which gives 1.125 / 2 = 0.5625.
  EXPECT_NEAR(animator->NormalizedTime(), (1.0f + kStep) / 2.0f, 1e-5f);
  EXPECT_NEAR(ArmPitch(), 40.0f + 40.0f * kStep, 0.5f);  // keys blend normalised, not by angle
  EXPECT_TRUE(recorder->heard.empty());

  // Whole loops are dropped and negative offsets count back from the end: 1.75 becomes 0.75, and
  // so does -0.25.
  const struct {
    float offset;
    float expectedStart;  // of the loop, when entered
  } entries[] = {{0.25f, 0.25f}, {1.75f, 0.75f}, {-0.25f, 0.75f}, {0.0f, 0.0f}};
  // Each round leaves for Run and comes back, because the offset is read on entering Idle. It is
  // therefore set before the bool can send the animator back.
  for (const auto& entry : entries) {
    animator->SetBool("Moving", true);
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "Run");
    animator->SetFloat("IdleCycleOffset", entry.offset);
    animator->SetBool("Moving", false);
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "Idle");
    // The entering frame also advances the clip: 0.125 s of a 2 s loop is 0.0625, so an offset of
    // 0.25 reads 0.3125.
    EXPECT_NEAR(animator->NormalizedTime(), entry.expectedStart + kStep / 2.0f, 1e-5f) << entry.offset;
  }
  // Play names its own time.
  animator->SetFloat("IdleCycleOffset", 0.5f);
  ASSERT_TRUE(animator->Play("Idle", 0.1f));
  // No frame has run since Play, so the time is exactly the one asked for, and the parameter's 0.5
  // has not been added.
  EXPECT_NEAR(animator->NormalizedTime(), 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, ACycleOffsetFromAParameterThatIsNoFloatIsReportedAndIgnored) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddBool("IdleCycleOffset");
  controller->states[controller->AddState("Idle", Clip("Idle", 1.0f, true))].cycleOffsetParameter = "IdleCycleOffset";
  controller->states[controller->AddState("Wait", Clip("Wait", 1.0f, true))].cycleOffsetParameter = "Missing";
  // One problem for each state: the first names a parameter that is a bool, the second one that
  // does not exist.
  EXPECT_EQ(controller->Problems().size(), 2u);
  animator->controller = controller;
  // Set to true so that a bool wrongly read as a number would shift the start.
  animator->SetBool("IdleCycleOffset", true);
  Frames(1);
  // One step into a 1 s clip, counted from 0: the offset had no effect.
  EXPECT_NEAR(animator->NormalizedTime(), kStep, 1e-5f);
}

TEST_F(AnimatorTest, ACrossFadeBlendsTheBonesFromOneClipToTheNext) {
  auto rest = Clip("Rest", 1.0f, true);
  // A single key holds for the whole clip, so the only movement seen below comes from the fade.
  rest->AddRotationKey("Arm", 0.0f, IdentityQuat());
  auto raised = Clip("Raised", 1.0f, true);
  raised->AddRotationKey("Arm", 0.0f, AngleAxis(80.0f, Vec3(1, 0, 0)));
  raised->AddPositionKey("Hips", 0.0f, Vec3(0, 1, 0));
  auto controller = std::make_shared<AnimatorController>();
  controller->AddTrigger("Raise");
  controller->AddState("Rest", rest);
  controller->AddState("Raised", raised);
  controller->AddTrigger("Lower");
  // The third argument is the fade time: 0.5 s, or 4 frames.
  controller->AddTransition("Rest", "Raised", 0.5f).conditions = {AnimatorCondition::Trigger("Raise")};
  controller->AddTransition("Raised", "Rest").conditions = {AnimatorCondition::Trigger("Lower")};
  animator->controller = controller;
  Frames(1);
  animator->SetTrigger("Raise");
  // Half of the fade, so the arm stands half-way between 0 and 80 degrees.
  Frames(2);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_NEAR(ArmPitch(), 40.0f, 0.5f);
  // The hips have no keys in the outgoing clip: they blend up from their rest pose.
  EXPECT_NEAR(arm->Parent()->localPosition.y, 0.5f, 1e-4f);
  // A fade is not interrupted: a trigger set during it waits for its end.
  animator->SetTrigger("Lower");
  Frames(2);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(animator->CurrentStateName(), "Raised");
  EXPECT_NEAR(ArmPitch(), 80.0f, 0.01f);
  // The first frame after the fade takes up the waiting trigger. That transition has no fade, so
  // the arm is back at 0 degrees in the same frame.
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Rest");
  EXPECT_NEAR(ArmPitch(), 0.0f, 0.01f);
}

TEST_F(AnimatorTest, TwoCharactersShareOneControllerButNotTheirValues) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddBool("CanSeePlayer");
  controller->AddState("Idle", Clip("Idle", 1.0f, true));
  animator->controller = controller;
  Animator* other = Spawn<Animator>("Chaser");
  other->controller = controller;
  animator->SetBool("CanSeePlayer", true);
  // No frame has run yet: a value can be read back as soon as it is written.
  EXPECT_TRUE(animator->GetBool("CanSeePlayer"));
  EXPECT_FALSE(other->GetBool("CanSeePlayer"));
}

TEST_F(AnimatorTest, BonesAndReceiversThatAreMissingAreReportedOnce) {
  auto clip = Clip("Kick", 0.5f, true);
  clip->AddRotationKey("Leg", 0.0f, IdentityQuat());
  clip->AddEvent(0.25f, "Kick");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Kick", clip);
  animator->controller = controller;
  // 16 frames are 2 s, four passes of the 0.5 s clip. The rig has no Leg and nobody listens for
  // Kick, so warning on every pass would give far more than two.
  Frames(16);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(AnimatorTest, ABrokenControllerIsReportedWhenBound) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Idle", nullptr);
  // Broken twice over: neither the target state nor the trigger exists, and each is reported.
  controller->AddTransition("Idle", "Nowhere").conditions = {AnimatorCondition::Trigger("Go")};
  // With neither conditions nor an exit time, nothing could ever set this one off.
  controller->AddTransition("Idle", "Idle");
  animator->controller = controller;
  Frames(1);
  // A missing target state, a condition on a missing parameter, a transition that cannot fire.
  EXPECT_EQ(warnings.size(), 3u);
  // Problems are reported but do not stop the animator: it still enters its first state, even one
  // without a clip.
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST(AnimatorHashTest, NamesHashToStableDistinctKeys) {
  // Pinned: a key must stand for the same name in every build and on every platform.
  EXPECT_EQ(Animator::StringToHash("Jump"), 236909357);
  EXPECT_EQ(Animator::StringToHash("DodgeRight"), 615141554);
  const char* names[] = {"Idle", "DodgeRight", "DodgeLeft", "Run", "Jump", "Shoot", "CanSeePlayer", "Tackle",
                         "IdleCycleOffset"};
  for (const char* a : names) {
    for (const char* b : names) {
      // Comparing pointers is enough here, as both come from the same array and no name is listed
      // twice.
      if (a == b) continue;
      EXPECT_NE(Animator::StringToHash(a), Animator::StringToHash(b)) << a << " " << b;
    }
  }
}

}  // namespace
