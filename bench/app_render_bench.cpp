// Fill rate and the render scale: what the game's picture costs on the GLES renderer, offscreen
// on whatever GL driver the machine has (Mesa's llvmpipe here, where nearly all of a large frame
// is pixel work).
//
// - BM_LevelVsBoxes/w/h: the level frame (level 3 as the game opens it: the path camera over the
//   whole field, the stands, the chasers and the HUD) against the 100-box frame (a wall of ten by
//   ten toon boxes filling the whole view: every pixel shaded once), both at full scale, into one
//   target, in one process.
//   Counters: levelP50 and boxesP50 (ms), ratio = levelP50 / boxesP50. Goals: ratio at most 1.5 at
//   390 x 844 and 2 at 1080 x 2400.
// - BM_LevelAtScales: the level frame at 1080 x 2400 at render scales 1, 0.75 and 0.5, taking
//   turns: counters full, threeQuarters and half (ms, medians).
// - BM_GameAuto and BM_GameFullScale: the game itself (the app core, headless, drawing and
//   finishing every frame, 600 frames of level 3) at 1080 x 2400 with --render-scale auto and at
//   full scale, each in a child process of its own so its peak memory is its own. Counters:
//   frameP50 and frameP99 (ms, simulation and drawing), peakMiB (peak resident memory), the
//   automatic scale's lastScale, lowestScale and changes, and cores (the CPUs the run may use).
//   Goals: frameP50 within 16.7 ms with the automatic scale held to 2 cores (run this benchmark
//   under `taskset -c 0,1`), peakMiB at most 130.
// - BM_Overdraw: fragments written per screen pixel (the renderer's overdraw pass: each draw's
//   fragments added up into a counter target) in the game's four views of level 3 at 390 x 844,
//   as a straight route up the middle plays through with the chasers kept out of the way: route
//   (the path camera as the level opens), action (behind the runner, 1.5 s into the run), boss
//   (the final hit's camera as the tap window opens) and postLevel (the tiles, 1 s after the boss
//   comes to rest). Goal: at most 1.5 in each. It does not depend on this machine's renderer: a
//   phone's GPU pays for each of those fragments. With ENDZONE_BENCH_SHOTS=DIR it also writes
//   each view as drawn to DIR/overdraw_VIEW.png, and its counts (ten a step of grey) to
//   DIR/overdraw_VIEW_count.png.
// Every figure with a goal has a counter NAMEGoal beside it.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/PngImage.h"
#include "content/LevelScene.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlRenderer.h"
#include "OffscreenGl.h"
#include "bench/SimFrameTiming.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Rgba;
using engine::Vec3;

constexpr int kLevel = 3;           // the longest field, the most chasers
constexpr int kTimedFrames = 120;
constexpr const char* kChildFlag = "--bench-game-run";  // argv[1] of the child that plays the game

/// Level 3's scene in its own runtime, a second in, seen from the path camera as the game opens.
struct Level {
  engine::MemoryPreferenceStore prefs;
  engine::Runtime runtime;
  engine::FrameDriver driver{runtime};

  Level(int width, int height) {
    auto current = runtime.MakeCurrent();
    runtime.screen = {width, height};
    runtime.UsePreferences(&prefs);
    prefs.SetInt("LevelNumber", kLevel);
    content::RegisterScenes(runtime.scenes);
    runtime.scenes.LoadSceneNow(0);
    for (int i = 0; i < 60; ++i) driver.StepFrame(1.0f / 60.0f);
  }
};

/// The 100-box frame: the yardstick of fill rate, every pixel shaded once by the toon shader. A
/// camera faces a wall of ten by ten toon boxes that fills its whole view (on any portrait
/// screen), the sky hidden behind it.
void BuildBoxes(engine::Scene& scene) {
  engine::GameObject* eye = scene.CreateObject("Main Camera");
  eye->tag = "MainCamera";
  eye->transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
  eye->transform().LookAt(Vec3(0.0f));
  eye->AddComponent<engine::Camera>();
  // At the wall the view is about 11 units high and 5 wide; the wall is 14 by 14.
  const Vec3 size(1.4f, 1.4f, 1.0f);
  const auto mesh = engine::MakeBoxMesh(size);
  const auto material = engine::Material::Toon("box", Rgba::FromBytes(230, 60, 50), Rgba::FromBytes(140, 30, 30),
                                               Rgba::FromBytes(190, 45, 40));
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 10; ++column) {
      engine::GameObject* box = scene.CreateObject("Box");
      box->transform().SetPosition(Vec3((static_cast<float>(column) - 4.5f) * size.x, (static_cast<float>(row) - 4.5f) * size.y, 0.0f));
      auto* renderer = box->AddComponent<engine::MeshRenderer>();
      renderer->mesh = mesh;
      renderer->material = material;
    }
  }
}

double Median(std::vector<double> ms) {
  std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
  return ms[ms.size() / 2];
}

/// The median milliseconds of `frames` draws of `scene` into `target` at `renderScale`, each
/// waited for until drawn, after a few that warm the driver's caches.
double MedianFrameMs(engine::GlRenderer& renderer, engine::Scene& scene, engine::GlRenderTarget& target, float renderScale,
                     int frames = kTimedFrames) {
  for (int i = 0; i < 3; ++i) {
    renderer.Render(scene, target, renderScale);
    target.WaitUntilDrawn();
  }
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    const auto start = Clock::now();
    renderer.Render(scene, target, renderScale);
    target.WaitUntilDrawn();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return Median(std::move(ms));
}

bench::OffscreenGl& Gl() {
  static bench::OffscreenGl gl;
  return gl;
}

void BM_LevelVsBoxes(benchmark::State& state) {
  if (!Gl().ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  engine::GlRenderTarget target;
  target.Resize(width, height);
  engine::Runtime boxes;
  boxes.screen = {width, height};
  boxes.scenes.Register(0, "Boxes", BuildBoxes);
  {
    auto current = boxes.MakeCurrent();
    boxes.scenes.LoadSceneNow(0);
  }
  Level level(width, height);

  // The two frames take turns, so a machine busy with other work slows both alike.
  double boxesMs = 0.0, levelMs = 0.0;
  for (auto _ : state) {
    std::vector<double> boxFrames, levelFrames;
    for (int i = 0; i < kTimedFrames / 10; ++i) {
      {
        auto current = boxes.MakeCurrent();
        boxFrames.push_back(MedianFrameMs(*Gl().renderer, boxes.ActiveScene(), target, 1.0f, 10));
      }
      auto current = level.runtime.MakeCurrent();
      levelFrames.push_back(MedianFrameMs(*Gl().renderer, level.runtime.ActiveScene(), target, 1.0f, 10));
    }
    boxesMs = Median(boxFrames);
    levelMs = Median(levelFrames);
  }
  state.counters["boxesP50"] = boxesMs;
  state.counters["levelP50"] = levelMs;
  state.counters["ratio"] = levelMs / boxesMs;
  state.counters["ratioGoal"] = width <= 390 ? 1.5 : 2.0;
  state.counters["drawCalls"] = Gl().renderer->LastFrameCounts().drawCalls;
  state.counters["triangles"] = static_cast<double>(Gl().renderer->LastFrameCounts().meshTriangles);
}
BENCHMARK(BM_LevelVsBoxes)
    ->ArgNames({"w", "h"})
    ->Args({390, 844})
    ->Args({1080, 2400})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LevelAtScales(benchmark::State& state) {
  if (!Gl().ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  engine::GlRenderTarget target;
  target.Resize(1080, 2400);
  Level level(1080, 2400);
  auto current = level.runtime.MakeCurrent();
  // The scales take turns, ten frames each, so a machine busy with other work slows all alike.
  const float scales[] = {1.0f, 0.75f, 0.5f};
  std::vector<double> frames[3];
  for (auto _ : state) {
    for (int round = 0; round < kTimedFrames / 10; ++round) {
      for (int i = 0; i < 3; ++i) frames[i].push_back(MedianFrameMs(*Gl().renderer, level.runtime.ActiveScene(), target, scales[i], 10));
    }
  }
  state.counters["full"] = Median(frames[0]);
  state.counters["threeQuarters"] = Median(frames[1]);
  state.counters["half"] = Median(frames[2]);
}
BENCHMARK(BM_LevelAtScales)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The game in a child process -------------------------------------------------------------

/// In the child: plays the game with the flags after kChildFlag, its --stats lines on stdout.
int PlayGame(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv, argv + argc);
  const auto options = app::ParseArguments(arguments);
  if (options.HasError()) {
    std::fprintf(stderr, "%s\n", options.GetError().message.c_str());
    return app::kExitBadInput;
  }
  app::AppHooks hooks;
  hooks.writeEvent = [](std::string_view) {};
  hooks.writeError = [](std::string_view line) {
    if (line.starts_with("stats: ")) std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
  };
  return app::RunApp(options.Value(), hooks);
}

/// The figures of a `stats: NAME ms p50 A p99 B max C` line, and of the others the game prints.
struct GameFigures {
  std::map<std::string, double> values;
  bool ok = false;
};

GameFigures RunGameChild(const std::string& flags) {
  GameFigures figures;
  char folder[] = "/tmp/endzone-bench-XXXXXX";
  if (!mkdtemp(folder)) return figures;
  const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "' " + kChildFlag +
                              " --headless --render --stats --level 3 --prefs " + folder + " " + flags;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return figures;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    double p50 = 0.0, p99 = 0.0, maximum = 0.0, number = 0.0, lowest = 0.0;
    int changes = 0;
    char what[32] = {};
    if (std::sscanf(line, "stats: %31s ms p50 %lf p99 %lf max %lf", what, &p50, &p99, &maximum) == 4) {
      figures.values[std::string(what) + "P50"] = p50;
      figures.values[std::string(what) + "P99"] = p99;
    } else if (std::sscanf(line, "stats: peak resident memory %lf MiB", &number) == 1) {
      figures.values["peakMiB"] = number;
    } else if (std::sscanf(line, "stats: render scale auto, last %lf, lowest %lf, %d changes", &number, &lowest,
                           &changes) == 3) {
      figures.values["lastScale"] = number;
      figures.values["lowestScale"] = lowest;
      figures.values["changes"] = changes;
    } else if (std::sscanf(line, "stats: render scale %lf", &number) == 1) {
      figures.values["lastScale"] = number;
      figures.values["lowestScale"] = number;
    }
  }
  figures.ok = pclose(pipe) == 0 && figures.values.contains("frameP50");
  std::filesystem::remove_all(folder);
  return figures;
}

void RunGame(benchmark::State& state, const std::string& flags) {
  GameFigures figures;
  for (auto _ : state) figures = RunGameChild(flags);
  if (!figures.ok) {
    state.SkipWithError("the game did not run");
    return;
  }
  for (const char* name : {"frameP50", "frameP99", "renderP50", "peakMiB", "lastScale", "lowestScale", "changes"}) {
    if (figures.values.contains(name)) state.counters[name] = figures.values[name];
  }
  state.counters["frameP50Goal"] = 16.7;
  state.counters["peakMiBGoal"] = 130;
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) state.counters["cores"] = CPU_COUNT(&cpus);
}

void BM_GameAuto(benchmark::State& state) { RunGame(state, "--size 1080x2400 --frames 600 --render-scale auto"); }
BENCHMARK(BM_GameAuto)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameFullScale(benchmark::State& state) { RunGame(state, "--size 1080x2400 --frames 600"); }
BENCHMARK(BM_GameFullScale)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Overdraw -----------------------------------------------------------------------------------

/// Writes `rgba` (top row first) as a PNG; `countScale` above 1 shows the red channel's counts as
/// grey, that much brighter per count.
void WritePng(const std::string& path, std::vector<std::uint8_t> rgba, const engine::GlRenderTarget& target,
              int countScale) {
  if (countScale > 1) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      const auto grey = static_cast<std::uint8_t>(std::min(255, rgba[i] * countScale));
      rgba[i] = rgba[i + 1] = rgba[i + 2] = grey;
      rgba[i + 3] = 255;
    }
  }
  const std::string png = app::EncodePng(rgba, target.Width(), target.Height());
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
  }
}

void BM_Overdraw(benchmark::State& state) {
  if (!Gl().ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  engine::GlRenderTarget target;
  target.Resize(390, 844);
  const nlohmann::json tuning = testing_support::ChasersOnTheSideline();
  std::map<std::string, double> perPixel;
  std::string failed;
  for (auto _ : state) {
    sim_bench::Level level(kLevel, 2000, &tuning);
    auto current = level.runtime.MakeCurrent();
    const char* shots = std::getenv("ENDZONE_BENCH_SHOTS");
    const auto count = [&](const char* view) {
      if (shots) {
        Gl().renderer->Render(level.scene(), target);
        WritePng(std::string(shots) + "/overdraw_" + view + ".png", target.ReadPixels(), target, 1);
      }
      perPixel[view] = Gl().renderer->CountFragments(level.scene(), target);
      if (shots) WritePng(std::string(shots) + "/overdraw_" + view + "_count.png", target.ReadPixels(), target, 25);
    };
    level.StepFrames(30);
    count("route");
    level.StrokeStraightToTheZone();
    if (!level.StepUntil("RunStart", 60 * 5)) failed = "the route was not run";
    level.StepFrames(90);
    count("action");
    if (failed.empty() && !level.StepUntil("FinalHitWindow", 60 * 40)) failed = "no touchdown";
    level.StepFrames(30);
    count("boss");
    level.Tap();
    if (failed.empty() && !level.StepUntil("BossRest", 60 * 20)) failed = "the boss did not come to rest";
    level.StepFrames(60);
    count("postLevel");
  }
  if (!failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  for (const auto& [view, fragments] : perPixel) state.counters[view] = fragments;
  state.counters["goal"] = 1.5;
}
BENCHMARK(BM_Overdraw)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == kChildFlag) return PlayGame(argc - 2, argv + 2);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
