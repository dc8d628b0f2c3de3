/*
 * Turns the command line into an AppOptions value, or into one error message for the user.
 * ParseArguments walks the arguments once, left to right, and hands each value to a small parser
 * that returns an empty optional for text it refuses; the walk then words the refusal with the
 * flag's name. Nothing here opens a file or touches global settings, so a refused command line has
 * no effects to undo. App reads the files later, when it starts.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <set>

#include "engine/platform/MessageText.h"
#include "engine/render/gl/RenderScale.h"

namespace app {
namespace {

// The usage text and the --level refusal both spell this limit out as 3, so a change here needs
// both edited.
constexpr int kLevelCount = 3;            // the saved level cycles 1, 2, 3

constexpr std::string_view kUsage =
    "usage: endzone [flags]\n"
    "\n"
    "Plays endzone in a portrait window; the mouse is a finger.\n"
    "\n"
    "  --headless         no window and no audio device; fixed 1/60 s frames as fast as the\n"
    "                     machine runs; nothing is drawn unless --render or --screenshot asks\n"
    "  --fixed-frames     fixed 1/60 s frames with a window too, one per frame shown\n"
    "  --frames N         stop after N frames (N >= 1)\n"
    "  --seed N           seed the random generator with N (0 .. 2^64-1)\n"
    "  --prefs DIR        folder of preferences.json and the SDK logs (default: the user's data folder)\n"
    "  --level N          store N (1 .. 3) as the saved level before the scene loads\n"
    "  --script FILE      play the touch script FILE (JSON); the run ends when it ends\n"
    "  --events           write one JSON line per game event on stdout\n"
    "  --screenshot FILE  write the last frame to FILE as PNG\n"
    "  --render           draw every frame, also when headless (offscreen)\n"
    "  --size WxH         screen size in pixels (default 390x844)\n"
    "  --content FILE     use FILE as the level tuning file instead of the built-in one\n"
    "  --stats            at exit, print frame count, simulation and render milliseconds\n"
    "                     (p50, p99, max) and peak resident memory on stderr\n"
    "  --record FILE      write the touches of this game to FILE as a touch script that\n"
    "                     replays it frame for frame (headless, with the same --seed)\n"
    "  --render-scale S   draw the 3D scene at S (0.5 .. 1) times the screen's width and\n"
    "                     height, scaled up to it; the UI stays sharp at full size (default 1).\n"
    "                     S = auto: start at 1, lower the scale in steps while frames take\n"
    "                     longer than 16.7 ms, raise it back slowly while there is room\n"
    "  --help             print this text\n"
    "\n"
    "Exit status: 0 done, 1 start-up failed, 2 bad flags or files, 3 a script step failed.\n";

// Accepts the text only if all of it is one number. from_chars stops at the first character it
// can't use, so "12x" leaves end before the x and is refused, and a number too big for the type
// comes back as an error. Signs are turned away first, which also refuses "-0". Leading zeros
// pass: "007" is 7.
template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
  Number value{};
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<RenderScaleOption> ParseRenderScale(std::string_view text) {
  // The scale beside the true is only a filler: App takes its starting scale from AutoRenderScale
  // when automatic is set.
  if (text == "auto") return RenderScaleOption{engine::kMaxRenderScale, true};
  // Digits with at most one point, read by strtof: the libc++ of the web build has no
  // floating-point from_chars.
  const bool digits = std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
  // Both tests are needed: "." is plain but has no digit, and "1e3" has digits but is not plain.
  // The point count refuses "0.5.1", which strtof would read as 0.5. ".5" and "1." pass.
  if (!digits || !plain || std::count(text.begin(), text.end(), '.') > 1) return std::nullopt;
  // strtof needs a terminating zero, which a string_view does not promise, hence the copy.
  const float scale = std::strtof(std::string(text).c_str(), nullptr);
  if (!(scale >= engine::kMinRenderScale && scale <= engine::kMaxRenderScale)) return std::nullopt;
  return RenderScaleOption{scale, false};
}

// Splits at the first lowercase x: "390x844" gives 390 and 844. In "1x2x3" the second half is
// "2x3", which ParseWhole refuses, as it does an empty half.
std::optional<ScreenSize> ParseSize(std::string_view text) {
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto width = ParseWhole<int>(text.substr(0, cross));
  const auto height = ParseWhole<int>(text.substr(cross + 1));
  if (!width || !height) return std::nullopt;
  if (*width < 1 || *height < 1 || *width > kLargestScreenSide || *height > kLargestScreenSide) return std::nullopt;
  return ScreenSize{*width, *height};
}

// Flags are quoted as a shell user writes them, with control characters escaped.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted.append(engine::EscapeForMessage(text)).append(1, '\'');
  return quoted;
}

}  // namespace

std::string_view UsageText() { return kUsage; }

// Expects the flags alone, without the program's name, which would be refused as unknown. The
// first error ends the walk and drops whatever was parsed before it. --help does not end it, so a
// bad flag after --help is still an error.
engine::Result<AppOptions> ParseArguments(std::span<const std::string_view> arguments) {
  AppOptions options;
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view flag = arguments[i];
    if (!seen.insert(flag).second) return engine::Error{"endzone: " + engine::EscapeForMessage(flag) + " is given twice"};

    // Switches take no value.
    if (flag == "--headless") { options.headless = true; continue; }
    if (flag == "--fixed-frames") { options.fixedFrames = true; continue; }
    if (flag == "--events") { options.events = true; continue; }
    if (flag == "--render") { options.render = true; continue; }
    if (flag == "--stats") { options.stats = true; continue; }
    if (flag == "--help") { options.help = true; continue; }

    // A name listed here needs a branch below too. Without one it would fall through to the path
    // case, and its value would be dropped silently.
    static const std::set<std::string_view> kValued{"--frames", "--seed",       "--prefs", "--level",  "--script",
                                                    "--screenshot", "--size", "--content", "--record",
                                                    "--render-scale"};
    if (!kValued.contains(flag)) return engine::Error{"endzone: unknown flag " + Quoted(flag) + " (see --help)"};
    if (i + 1 >= arguments.size()) return engine::Error{"endzone: " + std::string(flag) + " needs a value"};
    // Stepping i takes the value out of the walk, so it is never looked up as a flag or counted as
    // a repeat: "--script --render" names a file called --render.
    const std::string_view value = arguments[++i];
    const auto bad = [&](std::string_view wants) {
      return engine::Error{"endzone: " + std::string(flag) + " takes " + std::string(wants) + ", not " + Quoted(value)};
    };
    const auto path = [&]() -> std::optional<std::filesystem::path> {
      if (value.empty()) return std::nullopt;
      return std::filesystem::path(value);
    };

    if (flag == "--frames") {
      const auto frames = ParseWhole<long>(value);
      if (!frames || *frames < 1) return bad("a whole number of frames above 0");
      options.frames = *frames;
    } else if (flag == "--seed") {
      // The type itself sets the range: 18446744073709551616 overflows and is refused.
      const auto seed = ParseWhole<std::uint64_t>(value);
      if (!seed) return bad("a whole number from 0 to 18446744073709551615");
      options.seed = *seed;
    } else if (flag == "--level") {
      const auto level = ParseWhole<int>(value);
      if (!level || *level < 1 || *level > kLevelCount) return bad("a level number from 1 to 3");
      options.level = *level;
    } else if (flag == "--size") {
      const auto size = ParseSize(value);
      if (!size) return bad("WIDTHxHEIGHT in pixels, each from 1 to 8192 (like 390x844)");
      options.size = *size;
    } else if (flag == "--render-scale") {
      const auto scale = ParseRenderScale(value);
      if (!scale) return bad("a scale from 0.5 to 1 (like 0.75) or 'auto'");
      options.renderScale = *scale;
    } else {
      auto file = path();
      if (!file) return bad("a path");
      // The flag matches just one of these names, so file is moved from once.
      if (flag == "--prefs") options.prefsFolder = std::move(file);
      if (flag == "--script") options.scriptFile = std::move(file);
      if (flag == "--screenshot") options.screenshotFile = std::move(file);
      if (flag == "--content") options.contentFile = std::move(file);
      if (flag == "--record") options.recordFile = std::move(file);
    }
  }
  return options;
}

}  // namespace app
