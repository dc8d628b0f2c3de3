// What the physics world's bookkeeping costs as a scene grows. "build" adds N bodies (each a ball
// on its own object with a Rigidbody set up by its setters, every eighth with a box on a child
// object, so its shape is a compound) and takes the first step; it must grow in proportion to N.
// "change" alters bodies in a world of 10 or of 1,000 (a layer, a kinematic flag, a ball's
// radius or trigger flag) and measures what the next step costs on top of a plain step, so the
// step's own work on the other bodies cancels out; each change stands on its own, and its cost
// must not grow with the world. Five plain dynamic balls change per step (all of them in the
// small world), so the figure stands above the jitter of a large world's step; it is given per
// change. The
// last lines printed give the figures and their ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // seconds
constexpr int kSmallWorld = 10;
constexpr int kLargeWorld = 1000;
constexpr int kChangesPerStep = 5;

/// One runtime with one empty scene to fill.
struct BenchScene {
  Runtime runtime;

  BenchScene() {
    runtime.scenes.Register(0, "Bench", [](Scene&) {});
    runtime.scenes.LoadSceneNow(0);
  }
  Scene& scene() { return runtime.ActiveScene(); }
  PhysicsWorld& physics() { return scene().GetSystem<PhysicsWorld>(); }
};

/// Body `i`: a ball on a grid three units apart (no two touch, so Bullet has no pairs to keep
/// and the figures show our side), gravity off, every fourth kinematic, every eighth with a box
/// on a child object.
Rigidbody* AddBody(Scene& scene, int i) {
  GameObject* object = scene.CreateObject("Body" + std::to_string(i));
  object->transform().localPosition = Vec3(3.0f * static_cast<float>(i % 40), 3.0f * static_cast<float>(i / 1600),
                                           3.0f * static_cast<float>((i / 40) % 40));
  object->AddComponent<SphereCollider>()->radius = 0.5f;
  if (i % 8 == 0) {
    GameObject* limb = scene.CreateObject("Limb" + std::to_string(i), &object->transform());
    limb->transform().localPosition = Vec3(0.0f, 0.8f, 0.0f);
    limb->AddComponent<BoxCollider>()->size = Vec3(0.4f);
  }
  auto* body = object->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetKinematic(i % 4 == 1);
  return body;
}

void BM_BuildBodies(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto bench = std::make_unique<BenchScene>();
    Scene& scene = bench->scene();
    PhysicsWorld& physics = bench->physics();
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) AddBody(scene, i);
    physics.PhysicsStep(kStep);
    state.PauseTiming();
    bench.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildBodies)->Arg(800)->Arg(1600)->Arg(3200)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);

/// A world of `count` bodies, stepped a few times, and the plain dynamic balls spread through it
/// that change.
struct ChangeWorld {
  BenchScene bench;
  std::vector<Rigidbody*> bodies;
  bool flipped = false;

  explicit ChangeWorld(int count) {
    std::vector<Rigidbody*> plain;
    for (int i = 0; i < count; ++i) {
      Rigidbody* added = AddBody(bench.scene(), i);
      if (i % 8 != 0 && i % 4 != 1) plain.push_back(added);
    }
    const std::size_t every = plain.size() / kChangesPerStep;
    for (int k = 0; k < kChangesPerStep; ++k) bodies.push_back(plain[static_cast<std::size_t>(k) * every + every / 2]);
    for (int i = 0; i < 5; ++i) bench.physics().PhysicsStep(kStep);
  }
};

/// Alters one body, or flips it back when `flipped`.
using Change = std::function<void(Rigidbody& body, bool flipped)>;

/// Median microseconds per change that a step after five changes costs more than the plain step
/// before it (paired, so whatever else the machine does weighs on both alike).
void MeasureChange(benchmark::State& state, const Change& change) {
  ChangeWorld world(static_cast<int>(state.range(0)));
  PhysicsWorld& physics = world.bench.physics();
  using Clock = std::chrono::steady_clock;
  std::vector<double> extra;
  std::vector<double> plain;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    physics.PhysicsStep(kStep);
    const Clock::time_point t1 = Clock::now();
    for (Rigidbody* body : world.bodies) change(*body, world.flipped);
    world.flipped = !world.flipped;
    physics.PhysicsStep(kStep);
    const Clock::time_point t2 = Clock::now();
    const double before = std::chrono::duration<double, std::micro>(t1 - t0).count();
    const double after = std::chrono::duration<double, std::micro>(t2 - t1).count();
    plain.push_back(before);
    extra.push_back((after - before) / static_cast<double>(world.bodies.size()));
  }
  auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["change_us"] = median(extra);
  state.counters["step_us"] = median(plain);
}

SphereCollider& BallOf(Rigidbody& body) { return *body.gameObject().GetComponent<SphereCollider>(); }

void BM_ChangeLayer(benchmark::State& state) {
  MeasureChange(state, [](Rigidbody& body, bool flipped) { body.gameObject().layer = flipped ? 0 : 3; });
}
void BM_ChangeKinematic(benchmark::State& state) {
  MeasureChange(state, [](Rigidbody& body, bool flipped) { body.SetKinematic(!flipped); });
}
void BM_ChangeRadius(benchmark::State& state) {
  MeasureChange(state, [](Rigidbody& body, bool flipped) { BallOf(body).radius = flipped ? 0.5f : 0.6f; });
}
void BM_ChangeTrigger(benchmark::State& state) {
  MeasureChange(state, [](Rigidbody& body, bool flipped) { BallOf(body).SetTrigger(!flipped); });
}
BENCHMARK(BM_ChangeLayer)->Arg(kSmallWorld)->Arg(kLargeWorld)->MinTime(0.5)->Repetitions(3);
BENCHMARK(BM_ChangeKinematic)->Arg(kSmallWorld)->Arg(kLargeWorld)->MinTime(0.5)->Repetitions(3);
BENCHMARK(BM_ChangeRadius)->Arg(kSmallWorld)->Arg(kLargeWorld)->MinTime(0.5)->Repetitions(3);
BENCHMARK(BM_ChangeTrigger)->Arg(kSmallWorld)->Arg(kLargeWorld)->MinTime(0.5)->Repetitions(3);

/// Shows the usual table and keeps, per benchmark and argument, the best figure over its
/// repetitions (the least disturbed by whatever else the machine is doing): milliseconds for a
/// build, the change's extra microseconds for a change.
class Recorder final : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::map<long, double>> best;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      const long arg = std::stol(run.run_name.args);
      const auto counter = run.counters.find("change_us");
      const double figure = counter != run.counters.end() ? static_cast<double>(counter->second) : run.GetAdjustedRealTime();
      auto& slot = best[name];
      const auto known = slot.find(arg);
      slot[arg] = known == slot.end() ? figure : std::min(known->second, figure);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  double Figure(const std::string& name, long arg) const {
    const auto outer = best.find(name);
    if (outer == best.end()) return 0.0;
    const auto inner = outer->second.find(arg);
    return inner == outer->second.end() ? 0.0 : inner->second;
  }
};

double Ratio(double a, double b) { return b > 0.0 ? a / b : 0.0; }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  const double b800 = recorder.Figure("BM_BuildBodies", 800);
  const double b1600 = recorder.Figure("BM_BuildBodies", 1600);
  const double b3200 = recorder.Figure("BM_BuildBodies", 3200);
  if (b800 > 0.0) {
    std::printf("build: 800 bodies %.2f ms, 1600 %.2f ms (x%.2f), 3200 %.2f ms (x%.2f); at most x2.3 per doubling\n",
                b800, b1600, Ratio(b1600, b800), b3200, Ratio(b3200, b1600));
  }
  for (const char* name : {"BM_ChangeLayer", "BM_ChangeKinematic", "BM_ChangeRadius", "BM_ChangeTrigger"}) {
    const double small = recorder.Figure(name, kSmallWorld);
    const double large = recorder.Figure(name, kLargeWorld);
    if (small == 0.0 && large == 0.0) continue;
    std::printf("%s: %d bodies %.2f us, %d bodies %.2f us, ratio %.2f; at most 1.5\n", name + 3, kSmallWorld, small,
                kLargeWorld, large, Ratio(large, small));
  }
  return 0;
}
