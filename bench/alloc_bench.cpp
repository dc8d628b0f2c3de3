// Heap allocations of a steady frame of the real level, counted by replacing the global operator
// new and delete in this executable. The level runs in-process as the app runs it headless (fixed
// 1/60 s frames, a touch script on finger 0) and is drawn every frame offscreen at the phone's
// 390 x 844. Frames 300 to 599 are counted, split into the simulation (the frame driver's step
// without its render hook) and the renderer. The script draws a route into the far zone, so by
// frame 300 the runner is on his way and the cameras follow him.
//
// A second count runs a stand-in for the figures still to come in the level: a dozen animated
// characters of 16 bones each, cross-fading between two clips with footstep events.
//
//   alloc_bench [--level N] [--where K]
//
// --where K also lists the K call stacks that allocated most often in the counted frames, named
// by addr2line where they are ours (function and line in a build with -g) and as library+offset
// where they are not.
// Only the main thread is counted: the GL driver's own worker threads are not the game's cost.
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <SDL.h>

#include "app/GlWindow.h"
#include "app/ScriptPlayer.h"
#include "app/TouchScript.h"
#include "content/LevelScene.h"
#include "content/ScriptTargets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/player/PlayerControls.h"

namespace {

// What the main thread is doing; only allocations made inside a counted phase are counted.
// CatchAndReload is never current: a frame of the catch or the reload is moved there once done.
enum class Phase { None, Script, Simulation, Render, CatchAndReload, kCount };
constexpr int kPhases = static_cast<int>(Phase::kCount);

thread_local Phase tPhase = Phase::None;
thread_local bool tInsideHook = false;  // the tracer's own work allocates nothing, but be sure
long gCounts[kPhases] = {};

// Call stacks of counted allocations, folded by their return addresses into a fixed table (the
// tracer must not allocate itself).
constexpr int kStackDepth = 12;
constexpr int kSkipFrames = 3;  // TraceStack, Record and operator new, none of them inlined
constexpr std::size_t kStackSlots = 4096;
struct StackRecord {
  void* frames[kStackDepth];
  int depth = 0;
  long count = 0;
  Phase phase = Phase::None;
  bool used = false;
};
bool gTracing = false;
StackRecord gStacks[kStackSlots];
long gStackCountsBefore[kStackSlots];  // at the start of the frame, to move a frame's stacks
long gStacksDropped = 0;

void AddStack(void* const* frames, int depth, Phase phase, long count) {
  std::size_t hash = static_cast<std::size_t>(phase);
  for (int i = 0; i < depth; ++i) hash = hash * 1000003u ^ reinterpret_cast<std::size_t>(frames[i]);
  for (std::size_t probe = 0; probe < kStackSlots; ++probe) {
    StackRecord& slot = gStacks[(hash + probe) % kStackSlots];
    if (!slot.used) {
      std::memcpy(slot.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth));
      slot.depth = depth;
      slot.phase = phase;
      slot.used = true;
    } else if (slot.phase != phase || slot.depth != depth ||
               std::memcmp(slot.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth)) != 0) {
      continue;
    }
    slot.count += count;
    return;
  }
  gStacksDropped += count;
}

[[gnu::noinline]] void TraceStack(Phase phase) {
  void* frames[kStackDepth + kSkipFrames];
  const int got = backtrace(frames, kStackDepth + kSkipFrames);
  AddStack(frames + kSkipFrames, std::max(got - kSkipFrames, 0), phase, 1);
}

// The stacks the frame just stepped added move to `to` (or are dropped), so the steady frames'
// list shows only theirs.
void MoveFrameStacks(std::optional<Phase> to) {
  for (std::size_t i = 0; i < kStackSlots; ++i) {
    StackRecord& slot = gStacks[i];
    const long added = slot.count - gStackCountsBefore[i];
    if (added <= 0 || slot.phase == Phase::CatchAndReload) continue;
    slot.count -= added;
    if (to) AddStack(slot.frames, slot.depth, *to, added);
  }
}

[[gnu::noinline]] void Record() {
  if (tPhase == Phase::None || tInsideHook) return;
  ++gCounts[static_cast<int>(tPhase)];
  if (gTracing) {
    tInsideHook = true;
    TraceStack(tPhase);
    tInsideHook = false;
  }
}

void* Allocate(std::size_t size) {
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  if (void* p = std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Each counts first, so that every stack the tracer sees has the same three frames on top.
[[gnu::noinline]] void* operator new(std::size_t size) {
  Record();
  return Allocate(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
  Record();
  return Allocate(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Record();
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  Record();
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment) {
  Record();
  return AllocateAligned(size, alignment);
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t alignment) {
  Record();
  return AllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFirstCountedFrame = 300;
constexpr int kEndFrame = 600;  // one past the last counted frame
constexpr int kLastFrame = 1800;  // how long to wait for the catch and reload, when later
constexpr int kScreenWidth = 390, kScreenHeight = 844;

// Down on the runner, a weave up the field into the far zone, then the run itself.
constexpr const char* kScript = R"({"steps": [
    {"wait": 0.3},
    {"draw": ["runner", [1, 8], [-2, 16], [2, 26], [-1, 36], "touchdown"], "seconds": 1},
    {"waitFor": "RunStart", "timeout": 5},
    {"wait": 60}]})";

// Makes `phase` the current one for the life of the scope.
class PhaseScope {
 public:
  explicit PhaseScope(Phase phase) : previous_(tPhase) { tPhase = phase; }
  ~PhaseScope() { tPhase = previous_; }
  PhaseScope(const PhaseScope&) = delete;
  PhaseScope& operator=(const PhaseScope&) = delete;

 private:
  Phase previous_;
};

struct PhaseFigures {
  long total = 0;
  long worstFrame = 0;
  int framesWithAny = 0;

  void AddFrame(long made) {
    total += made;
    worstFrame = std::max(worstFrame, made);
    if (made > 0) ++framesWithAny;
  }
};

void PrintRow(const char* name, const PhaseFigures& f, int frames) {
  std::printf("%-12s %12ld %10.2f %12ld %16d\n", name, f.total, static_cast<double>(f.total) / frames, f.worstFrame,
              f.framesWithAny);
}

struct Options {
  int level = 3;
  int where = 0;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if ((flag == "--level" || flag == "--where") && i + 1 < argc) {
      (flag == "--level" ? options.level : options.where) = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: alloc_bench [--level 1..3] [--where K]\n");
      return false;
    }
  }
  return true;
}

// The animated figures' stand-in: each switches between its two clips every half second (so
// there is always a fade on somewhere) and hears its footsteps.
constexpr int kFigures = 12;
constexpr int kBonesPerFigure = 16;
constexpr const char* kLeftStep = "LeftFootStrikesTheTurf";  // longer than a short string's own room
constexpr const char* kRightStep = "RightFootStrikesTheTurf";

class FigureCoach final : public engine::Component {
 public:
  long steps = 0;

 protected:
  void Awake() override {
    BindMessage(kLeftStep, [this] { ++steps; });
    BindMessage(kRightStep, [this] { ++steps; });
  }
  void Update() override {
    const bool fast = static_cast<long>(Time().Time() * 2.0) % 2 == 0;
    GetComponent<engine::Animator>()->SetBool("Fast", fast);
  }
};

std::shared_ptr<const engine::AnimationClip> MakeStride(const char* name, float seconds, float swingDegrees) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = name;
  clip->lengthSeconds = seconds;
  clip->loop = true;
  for (int bone = 0; bone < kBonesPerFigure; ++bone) {
    const std::string boneName = "Bone" + std::to_string(bone);
    for (int key = 0; key <= 4; ++key) {
      const float t = seconds * static_cast<float>(key) / 4.0f;
      const float angle = swingDegrees * std::sin(static_cast<float>(key) * 1.5707964f + static_cast<float>(bone));
      clip->AddRotationKey(boneName, t, engine::EulerToQuat(engine::Vec3(angle, 0.0f, 0.0f)));
    }
  }
  clip->AddPositionKey("Bone0", 0.0f, engine::Vec3(0.0f, 1.0f, 0.0f));
  clip->AddPositionKey("Bone0", seconds * 0.5f, engine::Vec3(0.0f, 1.1f, 0.0f));
  clip->AddEvent(seconds * 0.25f, kLeftStep);
  clip->AddEvent(seconds * 0.75f, kRightStep);
  return clip;
}

void BuildFigures(engine::Scene& scene) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddBool("Fast");
  controller->AddState("Jog", MakeStride("Jog", 0.8f, 20.0f));
  controller->AddState("Sprint", MakeStride("Sprint", 0.5f, 45.0f));
  controller->AddTransition("Jog", "Sprint", 0.2f).conditions.push_back(engine::AnimatorCondition::BoolEquals("Fast", true));
  controller->AddTransition("Sprint", "Jog", 0.2f).conditions.push_back(engine::AnimatorCondition::BoolEquals("Fast", false));
  for (int figure = 0; figure < kFigures; ++figure) {
    engine::GameObject* root = scene.CreateObject("Figure");
    root->transform().SetPosition(engine::Vec3(static_cast<float>(figure) * 2.0f, 0.0f, 0.0f));
    engine::Transform* parent = &root->transform();
    for (int bone = 0; bone < kBonesPerFigure; ++bone) {
      parent = &scene.CreateObject("Bone" + std::to_string(bone), parent)->transform();
      parent->localPosition = engine::Vec3(0.0f, 0.2f, 0.0f);
    }
    auto* animator = root->AddComponent<engine::Animator>();
    animator->controller = controller;
    animator->speed = 1.0f + 0.05f * static_cast<float>(figure);  // out of step with each other
    root->AddComponent<FigureCoach>();
  }
}

PhaseFigures CountFigures(long& stepsHeard) {
  engine::Runtime runtime;
  engine::FrameDriver driver(runtime);
  runtime.scenes.Register(0, "Figures", BuildFigures);
  runtime.scenes.LoadSceneNow(0);
  PhaseFigures figures;
  for (int frame = 0; frame < kEndFrame; ++frame) {
    const bool counted = frame >= kFirstCountedFrame;
    const long before = gCounts[static_cast<int>(Phase::Simulation)];
    {
      const PhaseScope stepping(counted ? Phase::Simulation : Phase::None);
      driver.StepFrame(kFrameSeconds);
    }
    if (counted) figures.AddFrame(gCounts[static_cast<int>(Phase::Simulation)] - before);
  }
  stepsHeard = 0;
  for (FigureCoach* coach : runtime.ActiveScene().FindObjectsOfType<FigureCoach>()) stepsHeard += coach->steps;
  return figures;
}

// "function file:line" of an address in this executable by addr2line (the line needs a build
// with -g), innermost inlined call first, "<-" before each caller it was inlined into; empty
// when addr2line is not there.
std::string NameOfOwnAddress(std::uintptr_t offset) {
  char command[160];
  std::snprintf(command, sizeof command, "addr2line -f -C -s -i -e /proc/%d/exe 0x%zx 2>/dev/null", getpid(),
                static_cast<std::size_t>(offset));
  FILE* pipe = popen(command, "r");
  if (!pipe) return {};
  std::string name;
  char function[512], line[256];
  while (std::fgets(function, sizeof function, pipe) && std::fgets(line, sizeof line, pipe)) {
    function[std::strcspn(function, "\n")] = line[std::strcspn(line, "\n")] = '\0';
    if (!name.empty()) name += "\n      <- ";
    name += std::string(function).substr(0, 100) + "  " + line;
  }
  pclose(pipe);
  return name;
}

void PrintStacks(int wanted) {
  // The steady frames' stacks first, then those of the catch and reload.
  std::sort(std::begin(gStacks), std::end(gStacks), [](const StackRecord& a, const StackRecord& b) {
    const bool aApart = a.phase == Phase::CatchAndReload, bApart = b.phase == Phase::CatchAndReload;
    return aApart != bApart ? bApart : a.count > b.count;
  });
  const char* names[kPhases] = {"", "script", "simulation", "renderer", "catch and reload"};
  Dl_info self{};
  dladdr(reinterpret_cast<void*>(&PrintStacks), &self);
  for (int i = 0, shown = 0; i < static_cast<int>(kStackSlots) && shown < wanted; ++i) {
    const StackRecord& stack = gStacks[i];
    if (stack.count == 0) continue;
    ++shown;
    std::printf("\n%ld allocations in the %s from:\n", stack.count, names[static_cast<int>(stack.phase)]);
    for (int f = 0; f < stack.depth; ++f) {
      Dl_info info{};
      // A return address points past its call: step back one byte to land in the call's line.
      const auto address = reinterpret_cast<std::uintptr_t>(stack.frames[f]) - 1;
      if (!dladdr(reinterpret_cast<void*>(address), &info) || !info.dli_fname) {
        std::printf("  %p\n", stack.frames[f]);
        continue;
      }
      const auto offset = address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
      const std::string name = info.dli_fbase == self.dli_fbase ? NameOfOwnAddress(offset) : std::string();
      if (!name.empty()) {
        std::printf("  %s\n", name.c_str());
      } else {
        std::printf("  %s+0x%zx\n", info.dli_fname, static_cast<std::size_t>(offset));
      }
    }
  }
  if (gStacksDropped > 0) std::printf("\n(%ld allocations had no room left in the stack table)\n", gStacksDropped);
}

int CountLevel(const Options& options) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  auto window = app::GlWindow::Open({kScreenWidth, kScreenHeight, false, "alloc_bench"});
  if (window.HasError()) {
    std::fprintf(stderr, "alloc_bench: %s\n", window.GetError().message.c_str());
    return 1;
  }
  auto made = engine::GlRenderer::Create({});
  if (made.HasError()) {
    std::fprintf(stderr, "alloc_bench: %s\n", made.GetError().message.c_str());
    return 1;
  }
  const std::unique_ptr<engine::GlRenderer> renderer = std::move(made).Value();
  engine::GlRenderTarget target;

  auto parsed = app::ParseTouchScript(kScript, "alloc_bench script");
  if (parsed.HasError()) {
    std::fprintf(stderr, "alloc_bench: %s\n", parsed.GetError().message.c_str());
    return 1;
  }

  // As the app starts a headless game, less the files: memory preferences, the built-in tuning.
  engine::Runtime runtime;
  runtime.screen = {kScreenWidth, kScreenHeight};
  engine::FrameDriver driver(runtime);
  engine::Random::Seed(engine::Random::kDefaultSeed);
  engine::Preferences::Store().SetInt("LevelNumber", options.level);
  app::ScriptWorld world;
  world.project = [&runtime](engine::Vec3 point) -> std::optional<engine::Vec2> {
    const engine::Camera* camera = engine::Camera::Main(runtime.ActiveScene());
    if (!camera) return std::nullopt;
    return engine::Vec2(camera->WorldToScreenPoint(point));
  };
  world.findTarget = [&runtime](std::string_view name) { return content::FindScriptTarget(runtime.ActiveScene(), name); };
  world.screenSize = [] { return engine::Vec2(kScreenWidth, kScreenHeight); };
  world.fieldSurfaceY = content::FieldSurfaceY();
  app::ScriptPlayer script(std::move(parsed).Value(), std::move(world));

  driver.SetRenderHook([&](engine::Scene& scene) {
    const PhaseScope rendering(tPhase == Phase::None ? Phase::None : Phase::Render);
    target.Resize(runtime.screen.width, runtime.screen.height);
    renderer->Render(scene, target);
  });
  content::RegisterScenes(runtime.scenes);
  runtime.scenes.LoadSceneNow(0);

  void* warmUp[1];
  backtrace(warmUp, 1);  // its first call loads the unwinder, which allocates
  gTracing = options.where > 0;
  // A catch and the reload after it (the reload's frame and the next, which lays out the stands
  // again) are no steady frames: they are counted apart, wherever they fall, and the run goes on
  // past the counted frames until the reload has been seen.
  PhaseFigures figures[kPhases], apart[kPhases];
  int steadyFrames = 0;
  std::string apartFrames;
  const auto runnerCaught = [&runtime] {
    const auto* controls = runtime.ActiveScene().FindObjectOfType<PlayerControls>();
    return controls && controls->Pelvis.Get() && !controls->Pelvis->isKinematic;
  };
  std::optional<engine::Vec3> runnerAtStart, runnerAtEnd;
  int reloadFrame = -1;
  for (int frame = 0; frame < kEndFrame || (reloadFrame < 0 ? frame < kLastFrame : frame <= reloadFrame + 1); ++frame) {
    const bool counting = frame >= kFirstCountedFrame;
    if (frame == kFirstCountedFrame) runnerAtStart = content::FindScriptTarget(runtime.ActiveScene(), "runner");
    long before[kPhases];
    std::copy(std::begin(gCounts), std::end(gCounts), before);
    for (std::size_t i = 0; i < kStackSlots && gTracing; ++i) gStackCountsBefore[i] = gStacks[i].count;
    const bool caughtBefore = runnerCaught();
    const int loadsBefore = runtime.scenes.LoadCount();

    engine::MouseState mouse;
    std::vector<engine::Touch> touches;
    {
      const PhaseScope scripting(counting ? Phase::Script : Phase::None);
      auto next = script.NextFrame(runtime.clock.Realtime() + kFrameSeconds);
      if (auto* failed = std::get_if<app::ScriptFailed>(&next)) {
        std::fprintf(stderr, "alloc_bench: the script failed at frame %d: %s\n", frame, failed->message.c_str());
        return 1;
      }
      if (auto* frameTouches = std::get_if<std::vector<engine::Touch>>(&next)) touches = std::move(*frameTouches);
      for (const engine::Touch& touch : touches) {
        mouse.buttonHeld = touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Cancelled;
        mouse.position = touch.position;
      }
    }
    {
      const PhaseScope stepping(counting ? Phase::Simulation : Phase::None);
      driver.StepFrame(kFrameSeconds, std::move(touches), mouse);
    }
    const bool reloaded = runtime.scenes.LoadCount() != loadsBefore;
    const bool caughtNow = !reloaded && !caughtBefore && runnerCaught();
    const bool isApart = caughtNow || reloaded || (reloadFrame >= 0 && frame == reloadFrame + 1);
    if (reloaded) reloadFrame = frame;
    if (!counting) continue;
    const bool steady = !isApart && frame < kEndFrame;
    if (frame == kEndFrame - 1) runnerAtEnd = content::FindScriptTarget(runtime.ActiveScene(), "runner");
    if (gTracing && !steady) MoveFrameStacks(isApart ? std::optional(Phase::CatchAndReload) : std::nullopt);
    if (isApart) apartFrames += (apartFrames.empty() ? "" : ", ") + std::to_string(frame) + (caughtNow ? " (catch)" : reloaded ? " (reload)" : " (after the reload)");
    if (!steady && !isApart) continue;  // past the counted frames, waiting for the reload
    steadyFrames += steady ? 1 : 0;
    for (int p = 0; p < kPhases; ++p) (steady ? figures : apart)[p].AddFrame(gCounts[p] - before[p]);
  }
  gTracing = false;

  std::printf("alloc_bench: level %d, frames %d to %d less those of the catch and reload (%d frames), drawn offscreen at %d x %d\n",
              options.level, kFirstCountedFrame, kEndFrame - 1, steadyFrames, kScreenWidth, kScreenHeight);
  std::printf("%-12s %12s %10s %12s %16s\n", "part", "allocations", "per frame", "worst frame", "frames with any");
  const std::pair<const char*, Phase> rows[] = {
      {"simulation", Phase::Simulation}, {"renderer", Phase::Render}, {"script", Phase::Script}};
  for (const auto& [name, phase] : rows) PrintRow(name, figures[static_cast<int>(phase)], steadyFrames);
  std::printf("(goal: 0 a frame in the simulation; script: the touch script's frames, made outside the frame driver as the app makes them)\n");
  if (runnerAtStart && runnerAtEnd) {
    std::printf("the runner ran %.1f units over the counted frames\n", glm::distance(*runnerAtStart, *runnerAtEnd));
  }
  const int apartCount = static_cast<int>(std::count(apartFrames.begin(), apartFrames.end(), '(')) ;
  std::printf("\nthe catch and the reload, apart: frames %s\n", apartFrames.empty() ? "(none)" : apartFrames.c_str());
  for (const auto& [name, phase] : rows) {
    if (phase != Phase::Script) PrintRow(name, apart[static_cast<int>(phase)], std::max(apartCount, 1));
  }
  const engine::GlFrameCounts& counts = renderer->LastFrameCounts();
  std::printf("last frame drew %d calls: %d meshes, %d overlay quads, %d UI quads\n", counts.drawCalls,
              counts.meshInstances, counts.overlayQuads, counts.uiQuads);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  const int status = CountLevel(options);
  if (status == 0) {
    // A runtime of its own, once the level's is gone.
    long stepsHeard = 0;
    gTracing = options.where > 0;
    const PhaseFigures animated = CountFigures(stepsHeard);
    gTracing = false;
    std::printf("\nanimated figures (stand-in): %d figures of %d bones, frames %d to %d, %ld footsteps heard\n",
                kFigures, kBonesPerFigure, kFirstCountedFrame, kEndFrame - 1, stepsHeard);
    PrintRow("simulation", animated, kEndFrame - kFirstCountedFrame);
  }
  if (options.where > 0) PrintStacks(options.where);
  SDL_Quit();
  return status;
}
