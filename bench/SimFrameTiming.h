// Frame timing for the simulation benchmarks: each frame of the real level scene stepped through
// the frame driver, timed whole and split by the driver's stages into logic, physics, animation,
// cameras and the rest; summarised as median, 99th percentile and maximum.
#pragma once
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/LevelScene.h"
#include "content/ScriptTargets.h"
#include "tests/support/SidelineChasers.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/FrameStage.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PreferenceStore.h"

namespace sim_bench {

using Clock = std::chrono::steady_clock;
constexpr float kFrameSeconds = 1.0f / 60.0f;

/// The parts a frame's cost is split into.
enum class Part { Logic, Physics, Animation, Cameras, Other };
constexpr int kParts = 5;
constexpr std::array<const char*, kParts> kPartNames = {"logic", "physics", "animation", "cameras", "other"};
constexpr const char* kPartStages[kParts] = {
    "input, start, fixed update, update, routines, tweens, late update",
    "physics steps, interpolation",
    "animation",
    "cameras",
    "time, particles, audio, render hook (none), end of frame",
};

inline Part PartOf(engine::FrameStage stage) {
  using engine::FrameStage;
  switch (stage) {
    case FrameStage::Input:
    case FrameStage::Start:
    case FrameStage::FixedUpdate:
    case FrameStage::Update:
    case FrameStage::Routines:
    case FrameStage::Tweens:
    case FrameStage::LateUpdate: return Part::Logic;
    case FrameStage::Physics:
    case FrameStage::Interpolation: return Part::Physics;
    case FrameStage::Animation: return Part::Animation;
    case FrameStage::Cameras: return Part::Cameras;
    default: return Part::Other;
  }
}

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// One frame's cost, milliseconds.
struct FrameCost {
  double total = 0.0;                // the whole StepFrame
  std::array<double, kParts> part{};  // by part; they add up to a little less than the total
  std::array<double, engine::kFrameStages.size()> stage{};
  int physicsSteps = 0;
};

/// Steps a runtime's frames through its own frame driver, timing each.
class TimedDriver {
 public:
  explicit TimedDriver(engine::Runtime& runtime) : driver_(runtime) {
    driver_.SetStageHook([this](engine::FrameStage stage, bool entering) {
      const Clock::time_point now = Clock::now();
      if (entering) {
        stageStart_ = now;
        return;
      }
      const double ms = Ms(now - stageStart_);
      current_.stage[static_cast<std::size_t>(stage)] += ms;
      current_.part[static_cast<std::size_t>(PartOf(stage))] += ms;
      if (stage == engine::FrameStage::Physics) ++current_.physicsSteps;
    });
  }

  /// One 1/60 s frame with this frame's touches; returns its cost.
  FrameCost Step(std::vector<engine::Touch> touches = {}) {
    current_ = {};
    const Clock::time_point start = Clock::now();
    driver_.StepFrame(kFrameSeconds, std::move(touches));
    current_.total = Ms(Clock::now() - start);
    return current_;
  }

 private:
  engine::FrameDriver driver_;
  Clock::time_point stageStart_;
  FrameCost current_;
};


/// The real level scene of `level` in a headless runtime with a memory preference store, a fixed
/// seed and a log of the game's event names. `tuning`, when given, replaces the built-in file.
class Level {
 public:
  Level(int level, unsigned seed, const nlohmann::json* tuning = nullptr) {
    runtime.UsePreferences(&prefs);
    prefs.SetInt("LevelNumber", level);
    runtime.random.Seed(seed);
    runtime.events.AddListener([this](std::string_view name, const nlohmann::json&) { events.emplace_back(name); });
    if (tuning) {
      if (auto used = content::UseLevelJson(tuning->dump(), "bench tuning"); used.HasError()) {
        std::fprintf(stderr, "bench tuning refused: %s\n", used.GetError().message.c_str());
        std::abort();
      }
    }
    content::RegisterScenes(runtime.scenes);
    runtime.scenes.LoadSceneNow(0);
  }

  engine::Scene& scene() { return runtime.ActiveScene(); }
  FrameCost Step(std::vector<engine::Touch> touches = {}) { return timed.Step(std::move(touches)); }
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  std::size_t Count(const std::string& name) const { return std::count(events.begin(), events.end(), name); }
  /// Steps until the event `name` has been told once more than now, at most `frames`; false if not.
  bool StepUntil(const std::string& name, int frames) {
    const std::size_t before = Count(name);
    for (int f = 0; f < frames; ++f) {
      if (Count(name) > before) return true;
      Step();
    }
    return Count(name) > before;
  }

  /// The screen pixel where the field point (x, z) on the surface appears now.
  engine::Vec2 ScreenOf(float x, float z) {
    const engine::Vec3 p = engine::Camera::Main(scene())->WorldToScreenPoint({x, content::FieldSurfaceY(), z});
    return {p.x, p.y};
  }
  static engine::Touch Finger(engine::TouchPhase phase, engine::Vec2 at) { return {0, phase, at, {0.0f, 0.0f}}; }
  /// Finger down on the first field point, one moved frame per point after it, lift on the last.
  void Stroke(const std::vector<engine::Vec2>& points) {
    Step({Finger(engine::TouchPhase::Began, ScreenOf(points[0].x, points[0].y))});
    for (std::size_t i = 1; i < points.size(); ++i) {
      Step({Finger(engine::TouchPhase::Moved, ScreenOf(points[i].x, points[i].y))});
    }
    Step({Finger(engine::TouchPhase::Ended, ScreenOf(points.back().x, points.back().y))});
  }
  /// A route from where the runner stands straight up the field into the touchdown zone.
  void StrokeStraightToTheZone() {
    const engine::Vec3 from = *content::FindScriptTarget(scene(), "runner");
    const engine::Vec3 zone = *content::FindScriptTarget(scene(), "touchdown");
    std::vector<engine::Vec2> route;
    for (float z = from.z; z < zone.z; z += 1.0f) route.push_back({from.x, z});
    route.push_back({from.x, zone.z});
    Stroke(route);
  }
  void Tap() {
    const engine::Vec2 centre{195.0f, 422.0f};
    Step({Finger(engine::TouchPhase::Began, centre)});
    Step({Finger(engine::TouchPhase::Ended, centre)});
  }

  engine::MemoryPreferenceStore prefs;
  std::vector<std::string> events;
  engine::Runtime runtime;
  TimedDriver timed{runtime};
};

struct Summary {
  double p50 = 0.0, p99 = 0.0, max = 0.0;
};
/// Nearest-rank percentiles.
inline Summary Summarise(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const auto rank = [&](double p) {
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(index, 1, values.size()) - 1];
  };
  return {rank(0.50), rank(0.99), values.back()};
}

/// The figures of `frames`: the whole frame against `goalMs` at p99, each part, and the split of
/// the mean frame and of the frames at or above the p99.
inline bool PrintFrames(const char* title, const std::vector<FrameCost>& frames, double goalMs) {
  std::vector<double> totals;
  for (const FrameCost& f : frames) totals.push_back(f.total);
  const Summary whole = Summarise(totals);
  const bool met = whole.p99 <= goalMs;
  std::printf("%s: %zu frames\n", title, frames.size());
  std::printf("  %-10s p50 %7.3f  p99 %7.3f  max %7.3f ms   (goal p99 <= %.2f ms: %s)\n", "frame", whole.p50, whole.p99,
              whole.max, goalMs, met ? "met" : "MISSED");
  std::array<double, kParts> mean{}, slow{};
  int slowCount = 0;
  for (const FrameCost& f : frames) {
    for (int p = 0; p < kParts; ++p) mean[p] += f.part[p] / static_cast<double>(frames.size());
    if (f.total >= whole.p99) {
      ++slowCount;
      for (int p = 0; p < kParts; ++p) slow[p] += f.part[p];
    }
  }
  for (int p = 0; p < kParts; ++p) {
    std::vector<double> values;
    for (const FrameCost& f : frames) values.push_back(f.part[p]);
    const Summary s = Summarise(values);
    std::printf("  %-10s p50 %7.3f  p99 %7.3f  max %7.3f ms   mean %6.3f, in the slowest 1%% %6.3f   [%s]\n",
                kPartNames[p], s.p50, s.p99, s.max, mean[p], slowCount ? slow[p] / slowCount : 0.0, kPartStages[p]);
  }
  int steps[4] = {};
  for (const FrameCost& f : frames) ++steps[std::clamp(f.physicsSteps, 0, 3)];
  std::printf("  physics steps a frame: 0: %d, 1: %d, 2: %d, 3+: %d frames\n", steps[0], steps[1], steps[2], steps[3]);
  return met;
}

/// Mean milliseconds per stage over `frames`, the stages that cost anything.
inline void PrintStages(const std::vector<FrameCost>& frames) {
  std::printf("  by stage, mean ms:");
  for (std::size_t s = 0; s < engine::kFrameStages.size(); ++s) {
    double sum = 0.0;
    for (const FrameCost& f : frames) sum += f.stage[s];
    const double mean = frames.empty() ? 0.0 : sum / static_cast<double>(frames.size());
    if (mean >= 0.001) std::printf(" %s %.3f", std::string(engine::FrameStageName(engine::kFrameStages[s])).c_str(), mean);
  }
  std::printf("\n");
}

/// The frames that performed a reload (`reloads`) and the new scenes' first frames (`next`, one
/// for each): each and the two together at the median and worst, against the goal of both
/// within one 60 Hz frame.
inline void PrintReloads(const char* title, const std::vector<FrameCost>& reloads, const std::vector<FrameCost>& next) {
  std::vector<double> whole, load, first, together;
  for (std::size_t i = 0; i < reloads.size(); ++i) {
    whole.push_back(reloads[i].total);
    load.push_back(reloads[i].stage[static_cast<std::size_t>(engine::FrameStage::EndOfFrame)]);
    if (i < next.size()) together.push_back(reloads[i].total + next[i].total);
  }
  for (const FrameCost& f : next) first.push_back(f.total);
  const Summary w = Summarise(whole), l = Summarise(load), n = Summarise(first), t = Summarise(together);
  std::printf("%s: %zu reloads\n", title, whole.size());
  std::printf("  %-32s p50 %7.2f  max %7.2f ms\n", "the frame performing it", w.p50, w.max);
  std::printf("  %-32s p50 %7.2f  max %7.2f ms\n", "of it, the load (end of frame)", l.p50, l.max);
  std::printf("  %-32s p50 %7.2f  max %7.2f ms\n", "the new scene's first frame", n.p50, n.max);
  std::printf("  %-32s p50 %7.2f  max %7.2f ms   (goal p50 <= 16.7 ms: %s)\n", "the two together", t.p50, t.max,
              t.p50 <= 16.7 ? "met" : "MISSED");
}

}  // namespace sim_bench
