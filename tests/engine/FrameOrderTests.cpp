// One frame's stages in their order, and the fixed steps against the time scale.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/SceneFixture.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// The shared record that systems, components and callbacks append to; the order of its entries is
// what the tests check.
std::vector<std::string> gStages;

// Runs in every stage the frame has and writes each one down.
struct StageSystem final : SceneSystem {
  explicit StageSystem(Scene&) {}
  FrameStages Stages() const override {
    FrameStages all;
    for (FrameStage s : kFrameStages) all = FrameStages{s} | all;
    return all;
  }
  // The prefix tells the system's entry from those of component methods and callbacks in the same
  // stage.
  void RunStage(FrameStage stage, const Clock&) override { gStages.push_back("sys:" + std::string(FrameStageName(stage))); }
};

// Joins only the animation stage, made after StageSystem: it runs after it there and nowhere else.
struct AnimationOnlySystem final : SceneSystem {
  explicit AnimationOnlySystem(Scene&) {}
  FrameStages Stages() const override { return {FrameStage::Animation}; }
  void RunStage(FrameStage, const Clock&) override { gStages.push_back("animation-only"); }
};

struct StageComponent final : Component {
  int fixedSteps = 0;
  void Start() override { gStages.push_back("start"); }
  void FixedUpdate() override {
    ++fixedSteps;
    gStages.push_back("fixed");
    // At a time scale of 0.25 the frame's own delta is not 0.02, so this check shows that the
    // clock reports the fixed step during FixedUpdate.
    EXPECT_FLOAT_EQ(Time().DeltaTime(), 0.02f) << "physics-step code reads the fixed step";
  }
  void Update() override { gStages.push_back("update"); }
  void LateUpdate() override { gStages.push_back("late"); }
};

class FrameOrderTest : public testing_support::SceneFixture {
 protected:
  // The record is a global that outlives each test, so every test has to start by emptying it.
  FrameOrderTest() { gStages.clear(); }
};

TEST_F(FrameOrderTest, OneFrameRunsEveryStageInOrder) {
  scene().GetSystem<StageSystem>();
  // Requested after StageSystem on purpose: the expected list has its entry follow
  // "sys:Animation", which pins creation order within a stage.
  scene().GetSystem<AnimationOnlySystem>();
  StageComponent* c = Spawn<StageComponent>();
  c->BindMessage("Due", [] { gStages.push_back("delayed"); });
  // Even a zero delay does not run at once: the call comes due after the Update stage, just ahead
  // of "sys:Routines".
  c->Invoke("Due", 0.0f);
  runtime.input.SubscribeFingerDown([](const Touch&) { gStages.push_back("input"); });
  driver.SetRenderHook([](Scene&) { gStages.push_back("render"); });
  // A frame of 0.02 s holds exactly one fixed step, so the fixed entries appear once; the touch is
  // there to produce the "input" entry.
  driver.StepFrame(0.02f, {{0, TouchPhase::Began, {0, 0}}});
  // Where a stage has both, the component method or callback comes before the systems: "update"
  // precedes "sys:Update", and "late" precedes "sys:LateUpdate".
  EXPECT_THAT(gStages,
              ElementsAre("sys:Time", "input", "sys:Input", "start", "sys:Start", "fixed", "sys:FixedUpdate",
                          "sys:Physics", "sys:Interpolation", "update", "sys:Update", "delayed", "sys:Routines",
                          "sys:Tweens", "sys:Animation", "animation-only", "sys:Particles", "late", "sys:LateUpdate",
                          "sys:Audio", "sys:Cameras", "render", "sys:Render"));
}

TEST_F(FrameOrderTest, FixedStagesRepeatPerStepAndStopAtTimeScaleZero) {
  scene().GetSystem<StageSystem>();
  driver.StepFrame(0.04f);  // two fixed steps
  EXPECT_EQ(std::count(gStages.begin(), gStages.end(), "sys:Physics"), 2);
  // Interpolation belongs to the frame, not to the step, so two physics steps still give one
  // entry.
  EXPECT_EQ(std::count(gStages.begin(), gStages.end(), "sys:Interpolation"), 1);
  gStages.clear();
  runtime.clock.SetTimeScale(0.0f);
  driver.StepFrame(0.04f);
  EXPECT_EQ(std::count(gStages.begin(), gStages.end(), "sys:Physics"), 0);
  EXPECT_EQ(std::count(gStages.begin(), gStages.end(), "sys:Update"), 1) << "frames go on at time scale 0";
}

struct FixedCase {
  float timeScale;
  int fixedStepsInOneSecond;
};

class FixedStepTest : public FrameOrderTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, FixedStepsFollowGameTime) {
  StageComponent* c = Spawn<StageComponent>();
  runtime.clock.SetTimeScale(GetParam().timeScale);
  StepFrames(60);
  EXPECT_EQ(c->fixedSteps, GetParam().fixedStepsInOneSecond);
}

// Sixty frames make one real second. At scale 0.25 that is 0.25 s of game time, or 12.5 steps of
// 0.02 s; only the 12 whole ones run. Scale 0 never gathers enough time for a step.
INSTANTIATE_TEST_SUITE_P(Scales, FixedStepTest,
                         ::testing::Values(FixedCase{1.0f, 50}, FixedCase{0.25f, 12}, FixedCase{0.0f, 0}));

TEST_F(FrameOrderTest, TheStageHookBracketsEveryStageAndEachFixedStep) {
  scene().GetSystem<StageSystem>();
  driver.SetStageHook([](FrameStage stage, bool entering) {
    // "<" marks entering a stage and ">" leaving it, so the system's own entry should land between
    // the two.
    gStages.push_back(std::string(entering ? "<" : ">") + std::string(FrameStageName(stage)));
  });
  driver.StepFrame(0.04f);  // two fixed steps
  // Every stage's own work and its systems fall between its two calls.
  std::vector<std::string> bracketed;
  // The bound adds to i rather than subtracting from size(), which is unsigned and would wrap
  // around on a record shorter than two entries.
  for (std::size_t i = 0; i + 2 < gStages.size(); ++i) {
    if (gStages[i] == "<Physics" && gStages[i + 1] == "sys:Physics" && gStages[i + 2] == ">Physics") {
      bracketed.push_back("physics step");
    }
  }
  EXPECT_EQ(bracketed.size(), 2u) << "once per fixed step";
  EXPECT_EQ(gStages.front(), "<Time");
  EXPECT_EQ(gStages[1], "sys:Time");
  EXPECT_EQ(gStages.back(), ">EndOfFrame") << "the frame's end closes it, after any scene load";
  EXPECT_EQ(std::count(gStages.begin(), gStages.end(), "<Update"), 1);
  EXPECT_EQ(std::count(gStages.begin(), gStages.end(), "<FixedUpdate"), 2);

  gStages.clear();
  driver.SetStageHook({});
  driver.StepFrame(0.02f);
  // Only the hook writes entries that begin with "<", so a count of zero shows it was not called
  // in this frame.
  EXPECT_EQ(std::count_if(gStages.begin(), gStages.end(), [](const std::string& s) { return s[0] == '<'; }), 0)
      << "an empty hook is not called";
}

TEST_F(FrameOrderTest, ALongFrameIsCappedAtAThirdOfASecondOfGameTime) {
  runtime.clock.SetTimeScale(0.5f);
  driver.StepFrame(2.0f);
  // The 2 s frame is first cut to 1/3 s and then scaled by 0.5, giving 1/6 s. The unscaled delta
  // and the real time keep the full 2 s.
  EXPECT_FLOAT_EQ(runtime.clock.DeltaTime(), 1.0f / 6.0f);
  EXPECT_FLOAT_EQ(runtime.clock.UnscaledDeltaTime(), 2.0f);
  EXPECT_DOUBLE_EQ(runtime.clock.Realtime(), 2.0);
}

TEST_F(FrameOrderTest, TimeScaleListenersHearEachChange) {
  std::vector<float> heard;
  runtime.clock.AddTimeScaleListener([&](float s) { heard.push_back(s); });
  runtime.clock.SetTimeScale(0.25f);
  runtime.clock.SetTimeScale(0.25f);
  runtime.clock.SetTimeScale(-3.0f);
  runtime.clock.SetTimeScale(1.0f);
  // Four calls give three reports: the repeated 0.25 changes nothing and stays silent, and -3 is
  // clamped to 0 before listeners hear it.
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.0f, 1.0f}));
}

}  // namespace
