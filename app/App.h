#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/AppOptions.h"
#include "app/AutoRenderScale.h"
#include "app/FrameStats.h"
#include "app/SdlTouchInput.h"
#include "app/StdoutLines.h"
#include "app/TouchScript.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FilePreferenceStore.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

class EventStream;
class GlWindow;
class ScriptPlayer;
class SdlRumble;
class TouchRecorder;

/// Exit statuses of a run.
enum ExitStatus : int {
  kExitDone = 0,
  kExitStartupFailed = 1,  // no GPU driver, no font, nowhere to write the screenshot or the events
  kExitBadInput = 2,       // flags, script, content or prefs folder refused at the start
  kExitScriptFailed = 3,   // a script step timed out or found no target
};

/// What the app core takes besides the flags; the defaults are the real program's.
struct AppHooks {
  /// Registers the scenes; build index 0 is loaded first. Default: the game's own.
  std::function<void(engine::SceneManager&)> registerScenes;
  /// Receives each --events line without its newline. Default: stdout, flushed per line; a
  /// failed write there ends the run (status 1).
  std::function<void(std::string_view)> writeEvent;
  /// Receives each line meant for the user on stderr (errors, --stats). Default: stderr.
  std::function<void(std::string_view)> writeError;
};

/// One run of the game: platform start-up (window or headless), the frame loop, and the tidy
/// end (screenshot, stats). Everything it installs globally (preferences, audio, haptics, game
/// event listeners) is put back when it ends, so tests can run one after another in a process.
class App {
 public:
  /// Keeps the flags and hooks; nothing starts before Run.
  App(AppOptions options, AppHooks hooks);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Runs until the window closes, the script ends, --frames is reached or a signal asks it to
  /// stop; returns the exit status. The desktop's loop over Start, RunFrame and Finish.
  int Run();

  /// Reads the inputs, opens the platform and loads the first scene; an exit status when the
  /// run cannot start (then only the destructor is left to call).
  std::optional<int> Start();
  enum class FrameOutcome { kRan, kPaused, kEnded };
  /// One frame after Start: the window's events, the input, one step of the game and its
  /// picture. kPaused when the app is away (nothing ran), kEnded once the run is over.
  FrameOutcome RunFrame();
  /// Ends a started run (screenshot, recording, --stats); returns the exit status.
  int Finish();
  /// The game's clock in seconds (time scale applied, still while paused); 0 before Start.
  double GameSeconds() const;
  /// Every finger held now counts as cancelled in the next frame: the platform took the touches
  /// away (a browser's touchcancel, which SDL reports as a lift).
  void CancelTouches() { input_.CancelAll(); }

 private:
  std::optional<int> ReadInputs();
  std::optional<int> StartPlatform();
  std::optional<int> StartGame();
  struct FrameInput {
    std::vector<engine::Touch> touches;
    engine::MouseState mouse;
  };
  /// Real seconds the coming frame stands for.
  float NextFrameSeconds();
  /// This frame's touches: the script's when there is one, else the devices'. Empty when the
  /// script has ended (status set to kExitScriptFailed if it failed).
  std::optional<FrameInput> TakeInput(float delta, int& status);
  bool PumpEvents();
  void UpdatePause();
  void SyncScreen();
  void RenderFrame(engine::Scene& scene);
  /// Our own framebuffer at the screen's size (headless frames, screenshots); null when the
  /// driver refuses it.
  engine::GlRenderTarget* OwnTarget();
  /// The window's framebuffer, where a window's frames are drawn.
  engine::GlRenderTarget& WindowTarget();
  /// The --stats line of the render scale: the fixed one, or where the automatic one went.
  std::string RenderScaleReport() const;

  AppOptions options_;
  AppHooks hooks_;

  // Platform, in start-up order (so destroyed GL objects first, then the context).
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<SdlRumble> rumble_;
  std::unique_ptr<engine::GlRenderer> renderer_;
  std::unique_ptr<engine::GlRenderTarget> target_;        // headless frames and screenshots
  std::unique_ptr<engine::GlRenderTarget> windowTarget_;  // the window's own, when there is one
  std::unique_ptr<engine::FilePreferenceStore> preferences_;

  // The game.
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::FrameDriver> driver_;
  std::unique_ptr<EventStream> events_;
  StdoutLines stdoutEvents_;  // where the default writeEvent puts the lines
  std::optional<TouchScript> scriptSteps_;  // read at start-up, played once the game runs
  std::unique_ptr<ScriptPlayer> script_;
  std::unique_ptr<TouchRecorder> recorder_;  // with --record
  SdlTouchInput input_;
  FrameStats stats_;
  float renderScale_ = 1.0f;                    // the 3D scene's share of the screen, this frame
  std::optional<AutoRenderScale> autoScale_;   // with --render-scale auto

  long frames_ = 0;
  int status_ = kExitDone;  // what Finish returns unless writing the results fails
  std::optional<std::chrono::steady_clock::time_point> lastFrameStart_;
  bool drewAFrame_ = false;
  bool targetRefused_ = false;
  double renderMs_ = 0.0;  // the render hook's share of the frame being run
  bool focused_ = true, minimised_ = false, hidden_ = false, background_ = false, paused_ = false;
};

/// Runs one game with `options`; returns its exit status.
int RunApp(const AppOptions& options, AppHooks hooks = {});

}  // namespace app
