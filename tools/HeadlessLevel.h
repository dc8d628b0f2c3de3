#pragma once
// The real level scene for the designer's tools (multiplier_report, route_odds): its own
// runtime, stepped frame by frame at 60 frames a second with pushed touches, its events kept
// with the real time they came at.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/LevelScene.h"
#include "content/ScriptTargets.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "engine/platform/EventBus.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace tools {

class HeadlessLevel {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;  // seconds of one stepped frame

  /// The level scene of `level` with the built-in tuning, or with `tuning` (a level.json text),
  /// its random generator seeded with `seed`; one frame has run when this returns.
  HeadlessLevel(int level, std::uint64_t seed, const std::optional<std::string>& tuning) {
    runtime_.UsePreferences(&prefs_);
    prefs_.SetInt("LevelNumber", level);
    runtime_.random.Seed(seed);
    runtime_.logSink = [](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Error) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    };
    listener_ = runtime_.events.AddListener([this](std::string_view name, const nlohmann::json& fields) {
      events.push_back({std::string(name), fields, runtime_.clock.Realtime()});
    });
    if (tuning) {
      // Each runtime keeps its own tuning.
      const engine::Runtime::CurrentScope current = runtime_.MakeCurrent();
      (void)content::UseLevelJson(*tuning, "tuning");
    }
    content::RegisterScenes(runtime_.scenes);
    runtime_.scenes.LoadSceneNow(0);
    Step();
  }
  ~HeadlessLevel() { runtime_.events.RemoveListener(listener_); }
  HeadlessLevel(const HeadlessLevel&) = delete;
  HeadlessLevel& operator=(const HeadlessLevel&) = delete;

  struct Event {
    std::string name;
    nlohmann::json fields;
    double realtime;  // seconds of real time when it came
  };
  std::vector<Event> events;  // every event so far, in order

  engine::Scene& Scene() { return runtime_.ActiveScene(); }
  double GameTime() const { return runtime_.clock.Time(); }

  void Step(std::vector<engine::Touch> touches = {}) { driver_.StepFrame(kFrame, std::move(touches)); }
  void StepSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Step();
  }
  /// Steps until an event named `name` (with `field` = `value` when given) has come; false
  /// after `seconds` of real time.
  bool StepUntil(const std::string& name, float seconds, const char* field = nullptr, const nlohmann::json& value = true) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (Has(name, field, value)) return true;
      Step();
    }
    return Has(name, field, value);
  }
  /// Steps until one of `names` has come; false after `seconds` of real time.
  bool StepUntilAny(std::initializer_list<std::string_view> names, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (HasAny(names)) return true;
      Step();
    }
    return HasAny(names);
  }
  bool Has(const std::string& name, const char* field = nullptr, const nlohmann::json& value = true) const {
    return std::any_of(events.begin(), events.end(), [&](const Event& e) {
      return e.name == name && (!field || (e.fields.contains(field) && e.fields[field] == value));
    });
  }
  bool HasAny(std::initializer_list<std::string_view> names) const {
    return std::any_of(events.begin(), events.end(),
                       [&](const Event& e) { return std::find(names.begin(), names.end(), e.name) != names.end(); });
  }
  /// The fields of the latest event named `name`, or null when none came.
  const nlohmann::json* Last(const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->name == name) return &it->fields;
    }
    return nullptr;
  }

  /// Finger down on the first field point (world x and z), one moved frame per point after it,
  /// up on the last.
  void Stroke(const std::vector<engine::Vec2>& points) {
    Step({Finger(engine::TouchPhase::Began, ScreenOf(points.front()))});
    for (std::size_t i = 1; i < points.size(); ++i) Step({Finger(engine::TouchPhase::Moved, ScreenOf(points[i]))});
    Step({Finger(engine::TouchPhase::Ended, ScreenOf(points.back()))});
  }
  /// Down and up at `at` (pixels, origin bottom-left), one frame each.
  void Tap(engine::Vec2 at = kCentre) {
    Step({Finger(engine::TouchPhase::Began, at)});
    Step({Finger(engine::TouchPhase::Ended, at)});
  }
  void SwipeUp() {
    Step({Finger(engine::TouchPhase::Began, kCentre)});
    Step({Finger(engine::TouchPhase::Stationary, kCentre)});
    Step({Finger(engine::TouchPhase::Ended, kCentre + engine::Vec2(0.0f, 160.0f))});
  }

 private:
  static constexpr engine::Vec2 kCentre{195.0f, 422.0f};  // the middle of a 390 x 844 screen
  static engine::Touch Finger(engine::TouchPhase phase, engine::Vec2 at) { return {0, phase, at, {0.0f, 0.0f}}; }
  engine::Vec2 ScreenOf(engine::Vec2 ground) {
    const engine::Vec3 p = engine::Camera::Main(Scene())->WorldToScreenPoint({ground.x, content::FieldSurfaceY(), ground.y});
    return {p.x, p.y};
  }

  engine::MemoryPreferenceStore prefs_;
  engine::Runtime runtime_;
  engine::FrameDriver driver_{runtime_};
  engine::EventBus::ListenerId listener_ = 0;
};

/// The flags every designer tool takes; a tool's own options add theirs to these.
struct ToolOptions {
  int attempts = 20;                       // seeded attempts per case
  std::optional<std::string> contentFile;  // --content: a level.json to try instead of the built-in one
  std::uint64_t seedBase = 1;              // the first attempt's seed
  bool verbose = false;                    // a line per attempt
};

enum class FlagRead { Taken, NotShared, Bad };

/// Reads argv[i] into `options` when it is one of the shared flags, moving `i` past its value.
inline FlagRead ReadSharedFlag(int argc, char** argv, int& i, ToolOptions& options) {
  const std::string_view flag = argv[i];
  const bool hasValue = i + 1 < argc;
  if (flag == "--verbose") {
    options.verbose = true;
  } else if (flag == "--attempts" && hasValue) {
    options.attempts = std::atoi(argv[++i]);
    if (options.attempts < 1) return FlagRead::Bad;
  } else if (flag == "--seed-base" && hasValue) {
    options.seedBase = std::strtoull(argv[++i], nullptr, 10);
  } else if (flag == "--content" && hasValue) {
    options.contentFile = argv[++i];
  } else {
    return FlagRead::NotShared;
  }
  return FlagRead::Taken;
}

/// The text of --content, checked once by building the level in a runtime of its own; empty
/// without --content. Prints one line as `tool` and gives false when it cannot be read or used.
inline bool ReadTuning(const ToolOptions& options, const char* tool, std::optional<std::string>& tuning) {
  if (!options.contentFile) return true;
  std::ifstream in(*options.contentFile, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s\n", tool, options.contentFile->c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  tuning = text.str();
  engine::Runtime checker;
  const engine::Runtime::CurrentScope current = checker.MakeCurrent();
  if (auto used = content::UseLevelJson(*tuning, *options.contentFile); used.HasError()) {
    std::fprintf(stderr, "%s\n", used.GetError().message.c_str());
    return false;
  }
  return true;
}

}  // namespace tools
