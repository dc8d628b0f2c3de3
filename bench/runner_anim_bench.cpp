// The cost of animating runner figures: the animation stage (every animator's step, poses and
// clip events) for one runner and for a field of twelve, on the figure the game builds and the
// runner's own controller. Each runner runs and keeps being told to dodge right, jump and dodge
// left, so a steady frame includes cross-fades and events as play does.
//
//   runner_anim_bench [benchmark flags]
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/anim/RunnerAnimation.h"
#include "content/characters/HumanoidRig.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {

constexpr int kBonesPerFigure = 11;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Takes the runner's events as the game's handlers would, so they are delivered, not dropped.
struct EventSink final : engine::Component {
  long heard = 0;
  void Awake() override {
    for (const char* event : {"CommandDodgeRight", "CommandDodgeLeft", "StickBallToFollow", "Shoot"}) {
      BindMessage(event, [this] { ++heard; });
    }
  }
};

class Field {
 public:
  explicit Field(int figures) {
    runtime_.scenes.Register(0, "Bench", [this, figures](engine::Scene& scene) {
      const auto controller = content::MakeRunnerController();
      content::HumanoidLook look;
      look.number = 7;
      for (int i = 0; i < figures; ++i) {
        engine::GameObject* root = scene.CreateObject("Runner " + std::to_string(i));
        root->transform().localPosition = {static_cast<float>(i) * 2.0f, 0.0f, 0.0f};
        content::HumanoidRig rig = content::BuildHumanoid(scene, root->transform(), look, 9);
        sinks_.push_back(rig.model->AddComponent<EventSink>());
        auto* animator = rig.model->AddComponent<engine::Animator>();
        animator->controller = controller;
        animator->SetBool("Idle", false);
        animators_.push_back(animator);
      }
    });
    runtime_.scenes.LoadSceneNow(0);
    system_ = &runtime_.ActiveScene().GetSystem<engine::AnimationSystem>();
    for (int f = 0; f < 120; ++f) Frame();  // into the run, every bone bound
  }

  void Frame() {
    // A move every 0.8 s, each figure a little after the one before.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
      const long beat = (frame_ + static_cast<long>(i) * 7) % 48;
      if (beat == 0) animators_[i]->SetTrigger(kMoves[(frame_ / 48 + static_cast<long>(i)) % 3]);
    }
    clock_.BeginFrame(kFrameSeconds);
    system_->RunStage(engine::FrameStage::Animation, clock_);
    ++frame_;
  }

  long EventsHeard() const {
    long total = 0;
    for (const EventSink* sink : sinks_) total += sink->heard;
    return total;
  }

 private:
  static constexpr const char* kMoves[3] = {"DodgeRight", "Jump", "DodgeLeft"};
  engine::Runtime runtime_;
  engine::Runtime::CurrentScope current_{runtime_.MakeCurrent()};
  engine::Clock clock_;
  engine::AnimationSystem* system_ = nullptr;
  std::vector<engine::Animator*> animators_;
  std::vector<EventSink*> sinks_;
  long frame_ = 0;
};

void BM_RunnerAnimationFrame(benchmark::State& state) {
  const int figures = static_cast<int>(state.range(0));
  Field field(figures);
  const long eventsBefore = field.EventsHeard();
  for (auto _ : state) field.Frame();
  state.counters["figures"] = figures;
  // Seconds (printed with an SI prefix: u, n) per animated figure and per animated bone.
  const auto perUnit = [&](int units) {
    return benchmark::Counter(static_cast<double>(units) * static_cast<double>(state.iterations()),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  };
  state.counters["per_figure"] = perUnit(figures);
  state.counters["per_bone"] = perUnit(figures * kBonesPerFigure);
  state.counters["events_per_frame"] = benchmark::Counter(
      static_cast<double>(field.EventsHeard() - eventsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RunnerAnimationFrame)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
