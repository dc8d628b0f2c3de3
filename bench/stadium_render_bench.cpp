// Frame cost of the finished stadium on the GLES renderer, offscreen on whatever GL driver the
// machine has (Mesa's llvmpipe here). The real level scene of level 3 (the longest field), as the
// content builds it: every spectator of both stand sets, the revealed tile row, the runner, the
// twelve chasers and the boss, both particle effects playing and the HUD; seen through the path
// camera as the level starts, or from high above the near end so that no stand is culled. Each
// run also times the machine's trivial frame (a camera and one box: what this driver costs at
// all), in rounds taken turn about with the stadium's so that both meet the same load on a shared
// machine; the figures read as a multiple of it: counters p50 and p99 (ms), trivialP50 (ms),
// ratio = p50 / trivialP50, drawCalls, meshes (instances drawn), and submitP50 (ms): the part of
// the frame spent in Render itself, before waiting for the driver to finish drawing (on llvmpipe
// that includes its vertex work). A second benchmark gives the simulation a crowd reaction adds
// per frame while every row jumps.
//
// A third gives a reload's cost against the number of renderers in the scene: a scene of N
// objects with a mesh renderer each (in rows of 30 under 4-row stands, as a crowd was once
// built), loaded over itself, for N from 1,800 to 14,400: counters ms1800 ... ms14400 (the
// median reload, the old scene's teardown and the new one's build) and worstDoubling, the
// largest ratio of one N's reload to half that N's.
//
// Goals at 390 x 844 (also reported at 1080 x 2400): ratio <= 1.7, p99 <= 16.7 ms, drawCalls <= 150;
// reactionMs <= 0.1; worstDoubling <= 2.2 (the reload linear in renderers). Each goal is also a
// counter beside its figure (ratioGoal, ...). Run pinned to two cores and keep the best of three runs:
//   SDL_VIDEODRIVER=offscreen taskset -c 0,1 build/stadium_render_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/GlWindow.h"
#include "content/LevelScene.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/arena/EnvWinAnimation.h"
#include "game/arena/PostLevelGroundMult.h"
#include "game/arena/VfxManager.h"
#include "OffscreenGl.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevel = 3;
constexpr int kRounds = 8;           // turns of the trivial scene and the stadium
constexpr int kFramesPerRound = 30;

using Offscreen = bench::OffscreenGl;

/// The level scene of level 3 in its own runtime, a second in, with everything shown at once.
struct StadiumLevel {
  engine::MemoryPreferenceStore prefs;
  engine::Runtime runtime;
  engine::FrameDriver driver{runtime};

  StadiumLevel(int width, int height) {
    runtime.screen = {width, height};
    runtime.UsePreferences(&prefs);
    prefs.SetInt("LevelNumber", kLevel);
    content::RegisterScenes(runtime.scenes);
    runtime.scenes.LoadSceneNow(0);
    for (int i = 0; i < 60; ++i) driver.StepFrame(1.0f / 60.0f);
    engine::Scene& scene = runtime.ActiveScene();
    for (PostLevelGroundMult* tile : scene.FindObjectsOfType<PostLevelGroundMult>()) tile->EnableRendering();
    if (VfxManager* vfx = VfxManager::Existing()) {
      vfx->RestrictSpeedVFX(true);
      vfx->PlayBallCollectionVfx({0.0f, 3.0f, 0.0f});
    }
    driver.StepFrame(1.0f / 60.0f);
  }

  /// Takes the stands away (the level as it was before the stadium, for comparison).
  void RemoveStands() {
    engine::Scene& scene = runtime.ActiveScene();
    for (const char* set : {"FrontPlatforms", "BackPlatforms"}) {
      if (engine::GameObject* stands = scene.Find(set)) scene.Destroy(stands);
    }
    scene.Objects().FlushDestroyed();
  }

  /// Looks at the whole stadium from high above and behind the near end, so no stand is culled.
  void OverlookEverything() {
    engine::Camera* camera = engine::Camera::Main(runtime.ActiveScene());
    if (!camera) return;
    engine::Transform& eye = camera->transform();
    eye.SetPosition({0.0f, 120.0f, -120.0f});
    eye.LookAt({0.0f, 0.0f, 60.0f});
  }
};

/// A camera and one box: what a frame costs on this driver before there is anything to draw.
void BuildTrivialScene(engine::Scene& scene) {
  engine::GameObject* eye = scene.CreateObject("Main Camera");
  eye->tag = "MainCamera";
  eye->transform().SetPosition({0.0f, 3.0f, -8.0f});
  eye->transform().LookAt({0.0f, 0.0f, 0.0f});
  eye->AddComponent<engine::Camera>();
  auto* box = scene.CreateObject("Box")->AddComponent<engine::MeshRenderer>();
  box->mesh = engine::MakeBoxMesh();
  box->material = engine::Material::Toon("Box", {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.8f, 0.8f, 0.8f, 1});
}

/// Appends the milliseconds of each of `frames` draws of `scene` into `target`, waiting until
/// each is drawn; `submitMs` gets how long each Render call took before the wait.
void TimeFrames(engine::GlRenderer& renderer, engine::Scene& scene, engine::GlRenderTarget& target, int frames,
                std::vector<double>& ms, std::vector<double>* submitMs = nullptr) {
  for (int i = 0; i < 3; ++i) {  // the other scene's caches and the driver's state give way first
    renderer.Render(scene, target);
    target.WaitUntilDrawn();
  }
  for (int i = 0; i < frames; ++i) {
    const auto start = Clock::now();
    renderer.Render(scene, target);
    const auto submitted = Clock::now();
    target.WaitUntilDrawn();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (submitMs) submitMs->push_back(std::chrono::duration<double, std::milli>(submitted - start).count());
  }
}

double Percentile(std::vector<double> ms, double p) {
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
}

void BM_StadiumFrame(benchmark::State& state) {
  static Offscreen gl;
  if (!gl.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  engine::GlRenderTarget target;
  target.Resize(width, height);

  engine::Runtime trivial;
  trivial.screen = {width, height};
  trivial.scenes.Register(0, "Trivial", BuildTrivialScene);
  trivial.scenes.LoadSceneNow(0);
  StadiumLevel level(width, height);
  // View 0: the level's own first view (the path camera); 1: from high above, every stand in
  // view; 2: the path camera with the stands taken away, for comparison.
  const int view = static_cast<int>(state.range(2));
  if (view == 1) level.OverlookEverything();
  if (view == 2) level.RemoveStands();
  engine::Scene& stadium = level.runtime.ActiveScene();

  std::vector<double> trivialMs;
  std::vector<double> stadiumMs;
  std::vector<double> submitMs;
  engine::GlFrameCounts counts;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      {
        auto current = trivial.MakeCurrent();
        TimeFrames(*gl.renderer, trivial.ActiveScene(), target, kFramesPerRound, trivialMs);
      }
      auto current = level.runtime.MakeCurrent();
      TimeFrames(*gl.renderer, stadium, target, kFramesPerRound, stadiumMs, &submitMs);
      counts = gl.renderer->LastFrameCounts();
    }
  }
  state.counters["trivialP50"] = Percentile(trivialMs, 0.5);
  state.counters["p50"] = Percentile(stadiumMs, 0.5);
  state.counters["p99"] = Percentile(stadiumMs, 0.99);
  state.counters["submitP50"] = Percentile(submitMs, 0.5);
  state.counters["ratio"] = Percentile(stadiumMs, 0.5) / Percentile(trivialMs, 0.5);
  state.counters["ratioGoal"] = 1.7;
  state.counters["p99Goal"] = 16.7;
  state.counters["drawCalls"] = counts.drawCalls;
  state.counters["drawCallsGoal"] = 150;
  state.counters["meshes"] = counts.meshInstances;
}
BENCHMARK(BM_StadiumFrame)
    ->ArgNames({"w", "h", "view"})
    ->Args({390, 844, 0})
    ->Args({1080, 2400, 0})
    ->Args({390, 844, 1})
    ->Args({1080, 2400, 1})
    ->Args({390, 844, 2})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Milliseconds of simulation per frame over `frames` frames (no drawing).
double SimulationMs(StadiumLevel& level, int frames) {
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) level.driver.StepFrame(1.0f / 60.0f);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

void BM_CrowdReactionSimulation(benchmark::State& state) {
  StadiumLevel level(390, 844);
  auto current = level.runtime.MakeCurrent();
  VfxManager* vfx = VfxManager::Existing();
  if (!vfx) {
    state.SkipWithError("the level has no effects manager");
    return;
  }
  // The slowest jump lasts 10 / MinspecsJumpSpeed seconds: time well inside it.
  const int frames = std::max(1, static_cast<int>(10.0f / vfx->MaxspecsJumpSpeed * 60.0f) - 15);
  double still = 0.0;
  double jumping = 0.0;
  int offTheirSeats = 0;  // rows above their rest height halfway through the timed frames
  for (auto _ : state) {
    still = SimulationMs(level, frames);
    vfx->PlaySpectatorsEvent();
    level.driver.StepFrame(1.0f / 60.0f);
    jumping = SimulationMs(level, frames / 2);
    offTheirSeats = 0;
    for (const auto& row : vfx->Spectators()) offTheirSeats += row && row->transform().localPosition.y > 0.0f ? 1 : 0;
    jumping = (jumping * (frames / 2) + SimulationMs(level, frames - frames / 2) * (frames - frames / 2)) / frames;
    for (int i = 0; i < 400; ++i) level.driver.StepFrame(1.0f / 60.0f);  // every row lands
  }
  state.counters["rows"] = static_cast<double>(vfx->Spectators().size());
  state.counters["rowsUpHalfway"] = offTheirSeats;  // some may be just touching down between two hops
  state.counters["stillMs"] = still;
  state.counters["jumpingMs"] = jumping;
  state.counters["reactionMs"] = jumping - still;
  state.counters["reactionMsGoal"] = 0.1;
}
BENCHMARK(BM_CrowdReactionSimulation)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

/// `renderers` objects with a mesh renderer each, 30 to a row, 4 rows to a stand.
void BuildRenderers(engine::Scene& scene, int renderers) {
  const auto mesh = engine::MakeBoxMesh();
  const auto material = engine::Material::Toon("Box", {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.8f, 0.8f, 0.8f, 1});
  engine::Transform* stand = nullptr;
  engine::Transform* row = nullptr;
  for (int i = 0; i < renderers; ++i) {
    if (i % 120 == 0) stand = &scene.CreateObject("Stand")->transform();
    if (i % 30 == 0) row = &scene.CreateObject("Row", stand)->transform();
    engine::GameObject* piece = scene.CreateObject("Piece", row);
    piece->transform().localPosition = {0.0f, 0.0f, static_cast<float>(i % 30)};
    auto* renderer = piece->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material = material;
  }
}

void BM_ReloadAgainstRenderers(benchmark::State& state) {
  constexpr int kCounts[] = {1800, 3600, 7200, 14400};  // up to what a level held before its crowd became data
  constexpr int kReloads = 7;
  double ms[std::size(kCounts)] = {};
  for (auto _ : state) {
    for (std::size_t c = 0; c < std::size(kCounts); ++c) {
      engine::Runtime runtime;
      const int renderers = kCounts[c];
      runtime.scenes.Register(0, "Renderers", [renderers](engine::Scene& scene) { BuildRenderers(scene, renderers); });
      auto current = runtime.MakeCurrent();
      runtime.scenes.LoadSceneNow(0);
      std::vector<double> reloads;
      for (int i = 0; i < kReloads; ++i) {
        const auto start = Clock::now();
        runtime.scenes.LoadSceneNow(0);
        reloads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
      ms[c] = Percentile(reloads, 0.5);
    }
  }
  double worst = 0.0;
  for (std::size_t c = 0; c < std::size(kCounts); ++c) {
    state.counters["ms" + std::to_string(kCounts[c])] = ms[c];
    if (c > 0) worst = std::max(worst, ms[c] / ms[c - 1]);
  }
  state.counters["worstDoubling"] = worst;
  state.counters["worstDoublingGoal"] = 2.2;
}
BENCHMARK(BM_ReloadAgainstRenderers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
