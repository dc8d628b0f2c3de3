#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Result.h"

namespace app {

/// Largest side of the screen the game draws, in pixels: the most --size takes, and where a
/// window's drawable is cut down to (a drawable of 32767 x 32767 crashed the GL driver; larger
/// ones exceed what GLES 3 guarantees anyway). A window larger still shows the frame in its
/// lower-left corner.
inline constexpr int kLargestScreenSide = 8192;

/// Screen size in pixels.
struct ScreenSize {
  int width = 390;
  int height = 844;
};

/// How large the 3D scene is drawn: a fixed share of the screen's width and height
/// (engine::kMinRenderScale .. 1, scaled up to the screen; the UI is always drawn at full size),
/// or automatically lower while frames run over budget.
struct RenderScaleOption {
  float fixed = 1.0f;
  bool automatic = false;
};

/// What the command line asked for. Paths are kept exactly as given; nothing is opened here.
struct AppOptions {
  bool headless = false;                               // no window, no audio, fixed 1/60 s frames
  bool fixedFrames = false;                            // fixed 1/60 s frames with a window too
  std::optional<long> frames;                          // stop after this many frames
  std::optional<std::uint64_t> seed;                   // the random generator's seed
  std::optional<std::filesystem::path> prefsFolder;    // folder of preferences.json and the SDK logs
  std::optional<int> level;                            // stored as "LevelNumber" before the scene loads
  std::optional<std::filesystem::path> scriptFile;     // scripted touches
  bool events = false;                                 // one JSON line per game event on stdout
  std::optional<std::filesystem::path> screenshotFile; // the last frame as PNG
  bool render = false;                                 // render every frame even when headless
  ScreenSize size;                                     // screen (window or offscreen target) in pixels
  std::optional<std::filesystem::path> contentFile;    // another copy of the level tuning file
  bool stats = false;                                  // frame-time and memory figures at exit
  std::optional<std::filesystem::path> recordFile;     // finger 0's touches, as a touch script
  RenderScaleOption renderScale;                       // the 3D scene's share of the screen
  bool help = false;

  /// Headless runs draw only when a picture was asked for; windowed runs always draw.
  bool Renders() const { return !headless || render || screenshotFile.has_value(); }
};

/// Reads the flags after the program name. Every value is checked here, at the boundary: an
/// unknown flag, a missing or malformed value or a repeated flag gives an error of one line for
/// stderr (exit status 2).
engine::Result<AppOptions> ParseArguments(std::span<const std::string_view> arguments);

/// The text `--help` prints: every flag with its value and meaning.
std::string_view UsageText();

}  // namespace app
