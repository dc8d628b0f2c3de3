// Start-up cost: how long from nothing to the first frame, split into its parts, so the slow
// step shows. In-process it times (a) a headless start (runtime, tuning, sounds, level, one
// frame), (b) a rendered start at 390 x 844 offscreen (window, font atlas, shaders, the same,
// then one frame drawn and waited for with glFinish) and (c) a reload of the level. Then it runs
// the real executable, as a person would time it: `endzone --headless --frames 1`, with and
// without `--render`. Goals: 25 ms headless, 120 ms to the first drawn frame, 20 ms a reload.
// Last, what the build bakes in (the font atlas, the sounds), timed as a start once paid for it.
//
//   startup_bench [runs]      (runs of the executable and of the reload; 7 by default)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <SDL.h>

#include "app/GlWindow.h"
#include "content/LevelScene.h"
#include "content/ScriptTargets.h"
#include "content/audio/GameSounds.h"
#include "content/audio/SoundBank.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 390, kHeight = 844;
constexpr float kFrameSeconds = 1.0f / 60.0f;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Times one step: adds a named part to a list of figures.
struct Parts {
  std::vector<std::pair<std::string, double>> items;
  Clock::time_point last = Clock::now();
  const Clock::time_point start = last;
  void Mark(std::string name) {
    const Clock::time_point now = Clock::now();
    items.emplace_back(std::move(name), Ms(last, now));
    last = now;
  }
  void Print(const char* title, double goal) const {
    const double total = Ms(start, last);
    std::printf("%s: %.1f ms (goal %.0f ms)\n", title, total, goal);
    for (const auto& [name, ms] : items) std::printf("  %-34s %7.1f ms\n", name.c_str(), ms);
  }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// The game's clips, made from the baked samples here so the level's build is timed without them.
void MakeSounds() {
  for (std::string_view name : content::kGameSoundNames) (void)content::GameSoundClip(name);
}

// What the app does between making its runtime and stepping the first frame, part by part.
void StartGame(engine::Runtime& runtime, Parts& parts, const char* soundsPart) {
  (void)content::FieldSurfaceY();  // reads the built-in tuning
  parts.Mark("tuning parsed");
  MakeSounds();
  parts.Mark(soundsPart);
  content::RegisterScenes(runtime.scenes);
  runtime.scenes.LoadSceneNow(0);
  parts.Mark("level scene built");
}

// (a): as `endzone --headless --frames 1` starts, less the files.
void HeadlessStart() {
  Parts parts;
  engine::Runtime runtime;
  runtime.screen = {kWidth, kHeight};
  engine::FrameDriver driver(runtime);
  parts.Mark("runtime and frame driver");
  StartGame(runtime, parts, "sounds (baked clips made)");
  driver.StepFrame(kFrameSeconds);
  parts.Mark("first frame stepped");
  parts.Print("(a) headless start to the first frame, in-process, first run", 25.0);
}

// What the build now does once, timed as a start used to pay for it.
void BakedWork() {
  const Clock::time_point atlasStart = Clock::now();
  (void)engine::FontAtlas::Bake(engine::GlRendererSettings{}.fontFile);
  const Clock::time_point soundsStart = Clock::now();
  for (std::string_view name : content::kGameSoundNames) (void)content::SynthesiseGameSound(name);
  std::printf("baked at build time: the font atlas %.1f ms, the sounds %.1f ms (one thread)\n",
              Ms(atlasStart, soundsStart), Ms(soundsStart, Clock::now()));
}

// (b) and (c): a rendered start, then reloads of its level.
int RenderedStartAndReload(int runs) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  Parts parts;
  auto window = app::GlWindow::Open({kWidth, kHeight, false, "startup_bench"});
  if (window.HasError()) {
    std::fprintf(stderr, "startup_bench: %s\n", window.GetError().message.c_str());
    return 1;
  }
  parts.Mark("window and GL context");
  auto made = engine::GlRenderer::Create({});
  if (made.HasError()) {
    std::fprintf(stderr, "startup_bench: %s\n", made.GetError().message.c_str());
    return 1;
  }
  const std::unique_ptr<engine::GlRenderer> renderer = std::move(made).Value();
  glFinish();
  parts.Mark("renderer (font atlas + shaders)");
  engine::GlRenderTarget target;
  engine::Runtime runtime;
  runtime.screen = {kWidth, kHeight};
  engine::FrameDriver driver(runtime);
  double drawMs = 0.0;  // the last frame's Render call, which is the most of a first frame
  driver.SetRenderHook([&](engine::Scene& scene) {
    const Clock::time_point drawStart = Clock::now();
    target.Resize(runtime.screen.width, runtime.screen.height);
    renderer->Render(scene, target);
    drawMs = Ms(drawStart, Clock::now());
  });
  parts.Mark("runtime and frame driver");
  // The sounds were made by (a) in this process: the headless figure has their cost.
  StartGame(runtime, parts, "sounds (made by (a) already)");
  driver.StepFrame(kFrameSeconds);
  parts.Mark("first frame stepped and drawn");
  glFinish();
  parts.Mark("glFinish");
  parts.Print("(b) rendered start to the first drawn frame, in-process", 120.0);
  std::printf("  of the first frame: the Render call %.1f ms\n", drawMs);

  // The renderer's parts on their own: the atlas is CPU work; the programs are the rest.
  const Clock::time_point atlasStart = Clock::now();
  (void)engine::FontAtlas::Load(engine::GlRendererSettings{}.fontFile);
  const double atlas = Ms(atlasStart, Clock::now());
  std::printf("  of the renderer: font atlas (built in) %.1f ms, shaders and uploads %.1f ms\n", atlas,
              parts.items[1].second - atlas);
  std::vector<double> reloads, nextFrames;
  for (int run = 0; run < runs; ++run) {
    const Clock::time_point start = Clock::now();
    runtime.scenes.LoadScene(0);
    driver.StepFrame(kFrameSeconds);  // performs the load at its end
    glFinish();
    const Clock::time_point loaded = Clock::now();
    driver.StepFrame(kFrameSeconds);  // the first frame of the new scene
    glFinish();
    reloads.push_back(Ms(start, loaded));
    nextFrames.push_back(Ms(loaded, Clock::now()));
  }
  std::printf("(c) scene reload, LoadScene(0) and the frame performing it, median of %d: %.1f ms (goal 20 ms)\n", runs,
              Median(reloads));
  std::printf("  %-34s %7.1f ms\n", "the next frame, drawn", Median(nextFrames));
  return 0;
}

// Runs the executable once with `arguments`; milliseconds from fork to its exit, or -1.
double TimeExecutable(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& prefs) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  words.insert(words.end(), {"--prefs", prefs});
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::fflush(stdout);  // else the child's copy of the buffer is printed again
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double ms = Ms(start, Clock::now());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1.0;
}

void TimeTheExecutable(int runs) {
  const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::string program = (here / "endzone").string();
  const std::filesystem::path prefs = std::filesystem::temp_directory_path() / ("startup_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(prefs);
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"endzone --headless --frames 1", {"--headless", "--frames", "1"}},
      {"endzone --headless --frames 1 --render", {"--headless", "--frames", "1", "--render"}},
  };
  for (const auto& [title, arguments] : cases) {
    std::vector<double> times;
    bool failed = false;
    for (int run = 0; run < runs && !failed; ++run) {
      const double ms = TimeExecutable(program, arguments, prefs.string());
      failed = ms < 0.0;
      times.push_back(ms);
    }
    if (failed) {
      std::printf("%s: the run failed\n", title);
      continue;
    }
    std::printf("%s, process start to exit, %d runs: median %.1f ms, least %.1f ms\n", title, runs, Median(times),
                *std::min_element(times.begin(), times.end()));
  }
  std::filesystem::remove_all(prefs);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  HeadlessStart();
  if (const int status = RenderedStartAndReload(runs)) return status;
  TimeTheExecutable(runs);
  BakedWork();
  return 0;
}
