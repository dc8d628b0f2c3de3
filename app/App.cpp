#include "app/App.h"

#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>

#include "app/DataFolder.h"
#include "app/DisplayCheck.h"
#include "app/EventStream.h"
#include "app/GlWindow.h"
#include "app/OutputCheck.h"
#include "app/PngImage.h"
#include "app/ScriptPlayer.h"
#include "app/SdlRumble.h"
#include "app/StopSignals.h"
#include "app/TouchRecorder.h"
#include "app/UserFile.h"
#include "content/LevelScene.h"
#include "content/ScriptTargets.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/camera/Camera.h"
#include "engine/core/ParallelTasks.h"
#include "engine/platform/Log.h"
#include "engine/render/gl/RenderScale.h"
#include "game/services/SdkDataFolder.h"
#include "engine/platform/MessageText.h"

namespace app {
namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
constexpr std::size_t kMaximumScriptBytes = 1u << 20;
constexpr std::size_t kMaximumContentBytes = 4u << 20;
constexpr const char* kLevelPreference = "LevelNumber";  // the saved level --level writes
constexpr auto kPausedPoll = std::chrono::milliseconds(50);
constexpr auto kShortestWindowedFrame = std::chrono::microseconds(4167);  // 240 frames a second

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

App::App(AppOptions options, AppHooks hooks) : options_(std::move(options)), hooks_(std::move(hooks)) {
  if (!hooks_.registerScenes) hooks_.registerScenes = content::RegisterScenes;
  if (!hooks_.writeEvent) {
    hooks_.writeEvent = [this](std::string_view line) { stdoutEvents_.Write(line); };
  }
  if (!hooks_.writeError) {
    hooks_.writeError = [](std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); };
  }
}

App::~App() {
  // The game goes before the platform it draws with; the rumble before the haptics it feeds.
  script_.reset();
  recorder_.reset();
  events_.reset();
  rumble_.reset();
  driver_.reset();
  runtime_.reset();
  target_.reset();
  windowTarget_.reset();
  renderer_.reset();
  rumble_.reset();
  window_.reset();
}

std::optional<int> App::Start() {
  // The runtime comes first: reading the inputs fills its preferences, seed and tuning.
  runtime_ = std::make_unique<engine::Runtime>();
  driver_ = std::make_unique<engine::FrameDriver>(*runtime_);
  // Whatever fails on the way to the first frame (memory, threads, a level that cannot be
  // built) ends the run with one line and status 1, never an abort or a run with no level.
  try {
    if (auto status = ReadInputs()) return status;
    if (auto status = StartPlatform()) return status;
    return StartGame();
  } catch (const std::bad_alloc&) {
    hooks_.writeError("endzone: out of memory while starting");
  } catch (const std::exception& error) {
    hooks_.writeError(std::string("endzone: start-up failed: ") + error.what());
  }
  return kExitStartupFailed;
}

App::FrameOutcome App::RunFrame() {
  if (options_.frames && frames_ >= *options_.frames) return FrameOutcome::kEnded;
  if (!PumpEvents()) return FrameOutcome::kEnded;  // the window was closed
  if (paused_) return FrameOutcome::kPaused;
  const float delta = NextFrameSeconds();
  SyncScreen();
  std::optional<FrameInput> input = TakeInput(delta, status_);
  if (!input) return FrameOutcome::kEnded;  // the script ended or failed
  if (recorder_) recorder_->AddFrame(input->touches);

  const Clock::time_point start = Clock::now();
  renderMs_ = 0.0;
  try {
    driver_->StepFrame(delta, std::move(input->touches), input->mouse);
  } catch (const std::bad_alloc&) {
    // The first frames still build much of the level (the stands' spectators among them).
    hooks_.writeError("endzone: out of memory in frame " + std::to_string(frames_));
    status_ = kExitStartupFailed;
    return FrameOutcome::kEnded;
  }
  ++frames_;
  if (const auto& broken = stdoutEvents_.Broken()) {  // every later event would be lost
    hooks_.writeError("endzone: --events: " + *broken + "; the run ends");
    status_ = kExitStartupFailed;
    return FrameOutcome::kEnded;
  }
  const double frameMs = MillisecondsSince(start);
  stats_.AddFrame(frameMs - renderMs_, renderMs_);
  // The frame's own work, finished, without the wait for the display.
  if (autoScale_ && renderMs_ > 0.0) renderScale_ = autoScale_->AddFrame(frameMs);
  if (!options_.headless) window_->Present();
  return FrameOutcome::kRan;
}

double App::GameSeconds() const { return runtime_ ? runtime_->clock.Time() : 0.0; }

int App::Run() {
  const StopSignals signals;  // Ctrl-C and kill end the run as tidily as closing the window
  if (auto status = Start()) return *status;
  while (!StopSignals::Requested()) {
    const Clock::time_point start = Clock::now();
    const FrameOutcome outcome = RunFrame();
    if (outcome == FrameOutcome::kEnded) break;
    if (outcome == FrameOutcome::kPaused) {
      std::this_thread::sleep_for(kPausedPoll);
    } else if (!options_.headless) {
      // Vsync normally paces the window; where the driver ignores it, do not spin thousands of frames.
      const auto elapsed = Clock::now() - start;
      if (elapsed < kShortestWindowedFrame) std::this_thread::sleep_for(kShortestWindowedFrame - elapsed);
    }
  }
  return Finish();
}

float App::NextFrameSeconds() {
  const Clock::time_point now = Clock::now();
  // Headless frames are fixed; so is the first windowed one, and the one after a pause, since
  // the time away is no frame of the game.
  const bool fixed = options_.headless || options_.fixedFrames || !lastFrameStart_;
  const float seconds = fixed ? kHeadlessFrameSeconds : std::chrono::duration<float>(now - *lastFrameStart_).count();
  lastFrameStart_ = now;
  return seconds;
}

std::optional<App::FrameInput> App::TakeInput(float delta, int& status) {
  FrameInput input{input_.TakeFrame(), input_.Mouse()};
  if (!script_) return input;
  auto next = script_->NextFrame(runtime_->clock.Realtime() + delta);
  if (std::holds_alternative<ScriptFinished>(next)) return std::nullopt;
  if (auto* failed = std::get_if<ScriptFailed>(&next)) {
    hooks_.writeError("endzone: " + failed->message);
    status = kExitScriptFailed;
    return std::nullopt;
  }
  // A script owns finger 0, which doubles as the mouse, as on a phone.
  input.touches = std::move(std::get<std::vector<engine::Touch>>(next));
  input.mouse.buttonHeld = false;
  for (const engine::Touch& touch : input.touches) {
    if (touch.fingerId != 0) continue;
    input.mouse.buttonHeld = touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Cancelled;
    input.mouse.position = touch.position;
  }
  return input;
}

std::optional<int> App::ReadInputs() {
  const auto refuse = [&](const std::string& message) {
    hooks_.writeError(message);
    return std::optional<int>(kExitBadInput);
  };
  if (options_.scriptFile) {
    auto text = ReadUserFile(*options_.scriptFile, kMaximumScriptBytes);
    if (text.HasError()) return refuse("endzone: --script " + text.GetError().message);
    auto script = ParseTouchScript(text.Value(), options_.scriptFile->string());
    if (script.HasError()) return refuse("endzone: --script " + script.GetError().message);
    scriptSteps_ = std::move(script).Value();
  }
  if (options_.screenshotFile) {
    const auto writable = CheckWritablePath(*options_.screenshotFile);
    if (writable.HasError()) return refuse("endzone: --screenshot " + writable.GetError().message);
  }
  if (options_.recordFile) {
    const auto writable = CheckWritablePath(*options_.recordFile);
    if (writable.HasError()) return refuse("endzone: --record " + writable.GetError().message);
    recorder_ = std::make_unique<TouchRecorder>(kHeadlessFrameSeconds);
  }

  std::filesystem::path folder = options_.prefsFolder.value_or(DefaultDataFolder());
  if (const auto clash = CheckOutputsAreNotInputs(options_, folder); clash.HasError()) return refuse(clash.GetError().message);
  const engine::Result<> made = folder.empty() ? engine::Error{"no user data folder"} : EnsureFolder(folder);
  if (made.HasError()) {
    if (options_.prefsFolder) return refuse("endzone: --prefs " + made.GetError().message);
    engine::Log::Warning("preferences are kept for this run only: " + made.GetError().message);
  } else {
    preferences_ = std::make_unique<engine::FilePreferenceStore>(folder / "preferences.json");
    runtime_->UsePreferences(preferences_.get());
    // The analytics and social stand-ins keep their logs beside the preferences.
    runtime_->Service<SdkDataFolder>().path = folder;
  }
  // After the preferences: the check builds the saved level.
  if (options_.contentFile) {
    auto text = ReadUserFile(*options_.contentFile, kMaximumContentBytes);
    if (text.HasError()) return refuse("endzone: --content " + text.GetError().message);
    // The name only labels messages, escaped so a newline in it cannot split one.
    const auto used = content::UseLevelJson(std::move(text).Value(), engine::EscapeForMessage(options_.contentFile->string()));
    if (used.HasError()) {
      // Several unknown keys give a line each, each line a refusal of its own.
      std::string lines;
      for (std::size_t start = 0; start <= used.GetError().message.size();) {
        const std::size_t end = std::min(used.GetError().message.find('\n', start), used.GetError().message.size());
        lines += (lines.empty() ? "" : "\n") + std::string("endzone: --content ") + used.GetError().message.substr(start, end - start);
        start = end + 1;
      }
      return refuse(lines);
    }
  }
  // Stored only once every input is good, so a refused run changes nothing on disk.
  if (options_.level) runtime_->Preferences().SetInt(kLevelPreference, *options_.level);

  if (options_.seed) {
    runtime_->random.Seed(*options_.seed);
  } else {
    // Headless runs repeat; a person playing gets a new game each time.
    runtime_->random.Seed(options_.headless ? engine::RandomGenerator::kDefaultSeed : std::random_device{}());
  }
  return std::nullopt;
}

std::optional<int> App::StartPlatform() {
  if (!options_.Renders()) return std::nullopt;
  // The software GL driver starts two pools of a thread per core and waits forever for any the
  // system refused it; under a tight process limit, without room for them, it is told to draw on
  // this thread. (The probe costs a millisecond or more, so only a limit set low is probed.)
  rlimit processes{};
  const bool tightLimit = getrlimit(RLIMIT_NPROC, &processes) == 0 && processes.rlim_cur < 4096;
  if (tightLimit && !engine::CanStartThreads(2 * std::thread::hardware_concurrency() + 2)) setenv("LP_NUM_THREADS", "0", 0);
#if defined(__GLIBC__)
  // A software GL driver keeps frame buffers of megabytes on the heap. With glibc's moving
  // threshold, freeing one (the render scale changed) lets the next ones come from the heap
  // proper, which does not give memory back; a fixed threshold keeps them mapped, so it does.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // The mouse is one more finger; real fingers are not doubled as a mouse. Signals are ours.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Headless pictures never need a display, whatever the environment says.
  if (options_.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);

  if (!options_.headless) {
    if (const auto missing = MissingDisplay()) {
      hooks_.writeError(*missing);
      return kExitStartupFailed;
    }
  }
  GlWindow::Settings settings;
  settings.width = options_.size.width;
  settings.height = options_.size.height;
  settings.visible = !options_.headless;
  // A headless run draws only into its own target and never shows the window: a window of the
  // screen's size would hold a frame buffer (10 MiB at 1080 x 2400) that nothing uses.
  if (options_.headless) settings.width = settings.height = 1;
  auto window = GlWindow::Open(settings);
  if (window.HasError()) {
    hooks_.writeError(window.GetError().message);
    return kExitStartupFailed;
  }
  window_ = std::move(window).Value();

  auto renderer = engine::GlRenderer::Create({});
  if (renderer.HasError()) {
    hooks_.writeError("endzone: " + renderer.GetError().message);
    return kExitStartupFailed;
  }
  renderer_ = std::move(renderer).Value();
  target_ = std::make_unique<engine::GlRenderTarget>();
  if (!options_.headless) windowTarget_ = std::make_unique<engine::GlRenderTarget>();
  if (options_.renderScale.automatic) autoScale_.emplace();
  renderScale_ = autoScale_ ? autoScale_->Scale() : options_.renderScale.fixed;

  if (!options_.headless) {
    rumble_ = std::make_unique<SdlRumble>(runtime_->haptics);
    // OpenDefaultDevice warns by itself when there is no device; the null backend then stays.
    if (auto device = engine::OpenAlBackend::OpenDefaultDevice()) runtime_->UseAudioBackend(device);
  }
  return std::nullopt;
}

std::optional<int> App::StartGame() {
  SyncScreen();
  if (options_.events) events_ = std::make_unique<EventStream>(runtime_->events, runtime_->clock, hooks_.writeEvent);
  if (scriptSteps_) {
    engine::Runtime& runtime = *runtime_;
    ScriptWorld world;
    world.project = [&runtime](engine::Vec3 point) -> std::optional<engine::Vec2> {
      const engine::Camera* camera = engine::Camera::Main(runtime.ActiveScene());
      if (!camera) return std::nullopt;
      return engine::Vec2(camera->WorldToScreenPoint(point));
    };
    world.findTarget = [&runtime](std::string_view target) {
      return content::FindScriptTarget(runtime.ActiveScene(), target);
    };
    world.screenSize = [&runtime] {
      return engine::Vec2(static_cast<float>(runtime.screen.width), static_cast<float>(runtime.screen.height));
    };
    world.fieldSurfaceY = content::FieldSurfaceY();
    script_ = std::make_unique<ScriptPlayer>(std::move(*scriptSteps_), std::move(world), runtime_->events);
  }
  if (renderer_) driver_->SetRenderHook([this](engine::Scene& scene) { RenderFrame(scene); });

  runtime_->scenes.AddLoadListener([&events = runtime_->events](engine::Scene& scene) {
    events.Emit("SceneLoad", {{"index", scene.BuildIndex()}});
  });
  hooks_.registerScenes(runtime_->scenes);
  // The scene manager has said why in one line; a run without its level is no game.
  if (!runtime_->scenes.LoadSceneNow(0)) return kExitStartupFailed;
  return std::nullopt;
}

bool App::PumpEvents() {
  if (!window_) return true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (options_.headless) continue;  // a hidden window has nothing to say; only emptied
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        return false;
      case SDL_APP_WILLENTERBACKGROUND: background_ = true; break;
      case SDL_APP_DIDENTERFOREGROUND: background_ = false; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
        if (event.window.event == SDL_WINDOWEVENT_RESTORED) minimised_ = false;
        // A browser's page hidden (tab switched, phone locked) is a window minimised.
        if (event.window.event == SDL_WINDOWEVENT_HIDDEN) hidden_ = true;
        if (event.window.event == SDL_WINDOWEVENT_SHOWN) hidden_ = false;
        // While paused nothing draws: show the last frame again when the window needs it.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED && paused_ && drewAFrame_) {
          renderer_->Render(runtime_->ActiveScene(), WindowTarget(), renderScale_);
          window_->Present();
        }
        break;
      default:
        input_.Handle(event);
        break;
    }
    UpdatePause();
  }
  return true;
}

void App::UpdatePause() {
  const bool paused = background_ || minimised_ || hidden_ || !focused_;
  if (paused == paused_) return;
  paused_ = paused;
  // Lifts get lost while away: every finger held now counts as cancelled.
  if (paused) input_.CancelAll();
  lastFrameStart_.reset();
  driver_->SetAppPaused(paused);
}

void App::SyncScreen() {
  if (window_ && !options_.headless) {
    const engine::Vec2 drawable = glm::min(window_->DrawableSize(), engine::Vec2(static_cast<float>(kLargestScreenSide)));
    runtime_->screen = {static_cast<int>(drawable.x), static_cast<int>(drawable.y)};
    input_.SetSurface(drawable, window_->WindowSize());
  } else {
    runtime_->screen = {options_.size.width, options_.size.height};
  }
}

void App::RenderFrame(engine::Scene& scene) {
  const Clock::time_point start = Clock::now();
  engine::GlRenderTarget* target = options_.headless ? OwnTarget() : &WindowTarget();
  if (!target) return;
  renderer_->Render(scene, *target, renderScale_);
  // Without a wait the driver would only have queued the work: --stats and the automatic scale
  // measure it done. Headless frames wait too: nothing else ever makes the driver catch up (no
  // frame is shown), and a software driver would pile up the queued frames by the gigabyte.
  if (options_.stats || autoScale_ || options_.headless) target->WaitUntilDrawn();
  drewAFrame_ = true;
  renderMs_ = MillisecondsSince(start);
}

engine::GlRenderTarget* App::OwnTarget() {
  const engine::PixelSize screen{runtime_->screen.width, runtime_->screen.height};
  // It needs a depth buffer only while the scene is drawn straight into it.
  const bool sceneAtFullSize = engine::ScaledSceneSize(screen, renderScale_) == screen;
  if (target_->Resize(screen.width, screen.height, sceneAtFullSize)) return target_.get();
  if (!targetRefused_) engine::Log::Error("the GL driver refused a frame buffer of the screen's size; nothing is drawn");
  targetRefused_ = true;
  return nullptr;
}

engine::GlRenderTarget& App::WindowTarget() {
  windowTarget_->UseWindow(runtime_->screen.width, runtime_->screen.height, window_->HasDepth());
  return *windowTarget_;
}

std::string App::RenderScaleReport() const {
  char line[128];
  if (autoScale_) {
    std::snprintf(line, sizeof line, "stats: render scale auto, last %.2f, lowest %.2f, %d changes", autoScale_->Scale(),
                  autoScale_->Lowest(), autoScale_->Changes());
  } else {
    std::snprintf(line, sizeof line, "stats: render scale %.2f", renderScale_);
  }
  return line;
}

int App::Finish() {
  int status = status_;
  if (options_.screenshotFile && renderer_) {
    // A window's frames went to the window, and a headless run may have drawn none: the last
    // frame is drawn (again) into our own framebuffer to be read back.
    if (!options_.headless || !drewAFrame_) {
      if (engine::GlRenderTarget* own = OwnTarget()) renderer_->Render(runtime_->ActiveScene(), *own, renderScale_);
    }
    const std::string png = EncodePng(target_->ReadPixels(), target_->Width(), target_->Height());
    const engine::Result<> written =
        png.empty() ? engine::Error{"no frame was drawn"} : WriteUserFile(*options_.screenshotFile, png);
    if (written.HasError()) {
      hooks_.writeError("endzone: --screenshot " + written.GetError().message);
      if (status == kExitDone) status = kExitStartupFailed;
    }
  }
  if (recorder_) {
    const std::string script = recorder_->ScriptText();
    if (script.size() > kMaximumScriptBytes) {
      engine::Log::Warning("the recording is larger than --script reads (" + std::to_string(kMaximumScriptBytes >> 10) +
                           " KiB); it is written all the same");
    }
    const engine::Result<> written = WriteUserFile(*options_.recordFile, script);
    if (written.HasError()) {
      hooks_.writeError("endzone: --record " + written.GetError().message);
      if (status == kExitDone) status = kExitStartupFailed;
    }
  }
  if (options_.stats) {
    for (const std::string& line : stats_.Report(FrameStats::PeakResidentMiB())) hooks_.writeError(line);
    if (renderer_) hooks_.writeError(RenderScaleReport());
  }
  return status;
}

int RunApp(const AppOptions& options, AppHooks hooks) {
  App app(options, std::move(hooks));
  return app.Run();
}

}  // namespace app
