// A soak of the real level scene: seeded random touches on every level (taps, routes, swipes,
// scribbles, raw phases on and off the screen, cancelled strokes, second fingers, long frames),
// with the game's invariants checked on every frame and every event line read back as JSON.
//
// The default size keeps it short enough for every `./test`. For a long soak:
//   ENDZONE_SOAK_FRAMES=frames per game (default 2000)
//   ENDZONE_SOAK_SEEDS=games per level (default 3)
//   ENDZONE_SOAK_FIRST_SEED=first seed (default 1); a failure prints the variables that replay it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/EventStream.h"
#include "content/LevelScene.h"
#include "content/ScriptTargets.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RandomGenerator.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define ENDZONE_SOAK_SANITIZED 1
#endif

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Every time scale the game sets: frozen, the slow motions, normal, the fast ending.
constexpr float kTimeScales[] = {0.0f, 0.2f, 0.25f, 1.0f, 1.5f};

long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return (*end == '\0' && value > 0) ? value : fallback;
}

// Where the soak is, for the crash and hang reports, which cannot use the test's own messages.
std::atomic<int> gLevel{0};
std::atomic<long> gSeed{0};
std::atomic<long> gFrame{0};

void WritePosition() {
  char text[160];
  const int length = std::snprintf(text, sizeof text,
                                   "\nsoak stopped in level %d, seed %ld, frame %ld "
                                   "(replay: ENDZONE_SOAK_FIRST_SEED=%ld ENDZONE_SOAK_SEEDS=1)\n",
                                   gLevel.load(), gSeed.load(), gFrame.load(), gSeed.load());
  if (length > 0) std::fwrite(text, 1, static_cast<std::size_t>(length), stderr);
  std::fflush(stderr);
}

#if !defined(ENDZONE_SOAK_SANITIZED)
extern "C" void OnFatalSignal(int signal) {
  WritePosition();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}
#endif

/// Says where the soak was if the process dies in a frame (crash, sanitizer report) or a frame
/// never ends: after `kHangSeconds` with no frame finished it reports and aborts.
class Watchdog {
 public:
  static constexpr int kHangSeconds = 60;

  Watchdog() {
#if defined(ENDZONE_SOAK_SANITIZED)
    __sanitizer_set_death_callback(WritePosition);
#else
    for (int signal : {SIGSEGV, SIGFPE, SIGILL, SIGABRT, SIGBUS}) std::signal(signal, OnFatalSignal);
#endif
    thread_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      long seen = -1;
      while (!stop_) {
        if (wake_.wait_for(lock, std::chrono::seconds(kHangSeconds), [&] { return stop_ || ticks_ != seen; })) {
          seen = ticks_;
          continue;
        }
        std::fprintf(stderr, "\nsoak: no frame ended for %d seconds: a hang\n", kHangSeconds);
        WritePosition();
        std::signal(SIGABRT, SIG_DFL);  // said once already
        std::abort();
      }
    });
  }
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
#if !defined(ENDZONE_SOAK_SANITIZED)
    for (int signal : {SIGSEGV, SIGFPE, SIGILL, SIGABRT, SIGBUS}) std::signal(signal, SIG_DFL);
#endif
  }
  void Tick() {
    {
      std::lock_guard lock(mutex_);
      ++ticks_;
    }
    wake_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  long ticks_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

/// Where one planned finger is on its frame: a pixel, or a point of the drawn route between the
/// runner and the touchdown zone (`along` from 0 at the runner to 1 at the zone, `sideways` world
/// units across), looked up and projected on the frame it is played, as touch scripts do.
struct PlannedTouch {
  int finger = 0;
  engine::TouchPhase phase = engine::TouchPhase::Began;
  engine::Vec2 pixel{0.0f};
  bool onRoute = false;
  float along = 0.0f;
  float sideways = 0.0f;
};

struct PlannedFrame {
  float realDelta = kFrame;
  std::vector<PlannedTouch> touches;
};

/// What the soak saw across all its games.
struct Tally {
  std::map<std::string, long> events;
  long frames = 0;
  long framesWithRunner = 0;
};

/// One headless game of the real level scene, played by seeded random gestures.
class SoakGame {
 public:
  SoakGame(int level, long seed, Tally& tally) : level_(level), seed_(seed), tally_(tally) {
    const engine::Runtime::CurrentScope current = runtime_.MakeCurrent();
    runtime_.UsePreferences(&prefs_);
    prefs_.SetInt("LevelNumber", level);
    runtime_.random.Seed(static_cast<std::uint64_t>(seed));
    // The touches come from a generator of their own, so the game's draws never shift them.
    touches_.Seed(static_cast<std::uint64_t>(seed) * 7919u + static_cast<std::uint64_t>(level));
    stream_.emplace(runtime_.events, runtime_.clock, [this](std::string_view line) { CheckLine(line); });
    content::RegisterScenes(runtime_.scenes);
    runtime_.scenes.LoadSceneNow(0);
  }

  /// Plays `frames` frames, or fewer once something is wrong (the failure says where).
  void Play(long frames, Watchdog& watchdog) {
    gLevel = level_;
    gSeed = seed_;
    for (long frame = 1; frame <= frames && !failed_; ++frame) {
      gFrame = frame;
      if (plan_.empty()) PlanGesture();
      PlannedFrame next = std::move(plan_.front());
      plan_.erase(plan_.begin());
      driver_.StepFrame(next.realDelta, Resolve(next.touches));
      watchdog.Tick();
      CheckFrame();
      ++tally_.frames;
    }
  }

 private:
  std::string Where() const {
    std::ostringstream where;
    where << "level " << level_ << ", seed " << seed_ << ", frame " << runtime_.clock.FrameCount()
          << " (replay: ENDZONE_SOAK_FIRST_SEED=" << seed_ << " ENDZONE_SOAK_SEEDS=1)";
    return where.str();
  }
  void Fail(const std::string& what) {
    ADD_FAILURE() << what << " in " << Where();
    failed_ = true;
  }

  void CheckLine(std::string_view line) {
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("frame") || !parsed["frame"].is_number_integer() ||
        !parsed.contains("time") || !parsed["time"].is_number() || !parsed.contains("realtime") ||
        !parsed["realtime"].is_number() || !parsed.contains("event") || !parsed["event"].is_string()) {
      Fail("malformed event line: " + std::string(line));
      return;
    }
    const long frame = parsed["frame"].get<long>();
    const double time = parsed["time"].get<double>();
    const double realtime = parsed["realtime"].get<double>();
    if (frame < lastLineFrame_ || !std::isfinite(time) || !std::isfinite(realtime) || time < lastLineTime_ ||
        realtime < lastLineRealtime_) {
      Fail("event line out of order or not finite: " + std::string(line));
    }
    lastLineFrame_ = frame;
    lastLineTime_ = time;
    lastLineRealtime_ = realtime;
    ++tally_.events[parsed["event"].get<std::string>()];
  }

  void CheckFrame() {
    const float scale = runtime_.clock.TimeScale();
    bool known = false;
    for (float allowed : kTimeScales) known = known || scale == allowed;
    if (!known) Fail("time scale " + std::to_string(scale) + " is none the game sets");

    if (const auto runner = content::FindScriptTarget(runtime_.ActiveScene(), "runner")) {
      ++tally_.framesWithRunner;
      if (!std::isfinite(runner->x) || !std::isfinite(runner->y) || !std::isfinite(runner->z)) {
        Fail("the runner's position is not finite");
      }
    }
    const int saved = prefs_.GetInt("LevelNumber", 0);
    if (saved < 1 || saved > 3) Fail("saved level " + std::to_string(saved) + " is outside 1..3");
  }

  // --- the gestures ---------------------------------------------------------------------------

  float Width() const { return static_cast<float>(runtime_.screen.width); }
  float Height() const { return static_cast<float>(runtime_.screen.height); }
  /// A pixel on the screen, or now and then off it by up to a fifth of its size.
  engine::Vec2 AnyPixel() {
    const float margin = touches_.Value() < 0.2f ? 0.2f : 0.0f;
    return {touches_.Range(-margin * Width(), (1.0f + margin) * Width()),
            touches_.Range(-margin * Height(), (1.0f + margin) * Height())};
  }
  engine::TouchPhase EndPhase() {
    return touches_.Value() < 0.15f ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended;
  }
  void Add(std::vector<PlannedTouch> touches) { plan_.push_back({kFrame, std::move(touches)}); }
  void AddAt(std::size_t index, PlannedTouch touch) {
    while (plan_.size() <= index) plan_.push_back({});
    plan_[index].touches.push_back(touch);
  }

  /// A stroke of `finger` through random pixels, of 1 to `mostFrames` frames before its end,
  /// starting at plan frame `first`. (Every draw is a statement of its own: the order in which
  /// a call's arguments are evaluated differs between compilers, and the seeds must not.)
  void Scribble(int finger, std::size_t first, int mostFrames) {
    const int frames = touches_.Range(1, mostFrames + 1);
    engine::Vec2 at = AnyPixel();
    AddAt(first, {finger, engine::TouchPhase::Began, at});
    for (int i = 1; i < frames; ++i) {
      const bool still = touches_.Value() < 0.15f;
      if (!still) at += engine::Vec2{touches_.Range(-60.0f, 60.0f), touches_.Range(-60.0f, 60.0f)};
      AddAt(first + i, {finger, still ? engine::TouchPhase::Stationary : engine::TouchPhase::Moved, at});
    }
    AddAt(first + frames, {finger, EndPhase(), at});
  }

  /// A route from the runner towards the zone through a few sideways waypoints; most reach the
  /// zone and lift, some stop short, some are cancelled.
  void Route(std::size_t first) {
    const int frames = touches_.Range(6, 90);
    const int waypoints = touches_.Range(0, 4);
    std::vector<float> sideways(static_cast<std::size_t>(waypoints) + 2, 0.0f);
    for (int i = 1; i <= waypoints; ++i) sideways[static_cast<std::size_t>(i)] = touches_.Range(-6.0f, 6.0f);
    const float reach = touches_.Value() < 0.8f ? 1.0f : touches_.Range(0.1f, 0.9f);
    for (int i = 0; i <= frames; ++i) {
      const float along = reach * static_cast<float>(i) / static_cast<float>(frames);
      const float segment = along * static_cast<float>(waypoints + 1);
      const std::size_t k = std::min(static_cast<std::size_t>(segment), sideways.size() - 2);
      const float t = segment - static_cast<float>(k);
      const float across = sideways[k] + (sideways[k + 1] - sideways[k]) * t;
      PlannedTouch touch{0, engine::TouchPhase::Moved, {}, true, along, across};
      if (i == 0) touch.phase = engine::TouchPhase::Began;
      if (i == frames) touch.phase = EndPhase();
      AddAt(first + static_cast<std::size_t>(i), touch);
    }
  }

  void PlanGesture() {
    const float pick = touches_.Value();
    if (pick < 0.15f) {  // a pause, of up to three seconds
      for (int i = touches_.Range(1, 180); i > 0; --i) Add({});
    } else if (pick < 0.30f) {  // a tap anywhere
      const engine::Vec2 at = AnyPixel();
      Add({{0, engine::TouchPhase::Began, at}});
      if (touches_.Value() < 0.3f) Add({{0, engine::TouchPhase::Stationary, at}});
      Add({{0, EndPhase(), at}});
    } else if (pick < 0.55f) {  // a route
      Route(0);
    } else if (pick < 0.72f) {  // a swipe in any direction, from anywhere
      const engine::Vec2 start = AnyPixel();
      const float angle = touches_.Range(0.0f, 6.2831853f);
      const float length = touches_.Range(10.0f, 500.0f);
      const int frames = touches_.Range(1, 20);
      const engine::Vec2 direction(std::cos(angle), std::sin(angle));
      Add({{0, engine::TouchPhase::Began, start}});
      for (int i = 1; i < frames; ++i) {
        const float done = static_cast<float>(i) / static_cast<float>(frames);
        Add({{0, engine::TouchPhase::Moved, start + direction * (length * done)}});
      }
      Add({{0, EndPhase(), start + direction * length}});
    } else if (pick < 0.80f) {  // a scribble
      Scribble(0, 0, 60);
    } else if (pick < 0.90f) {  // a second finger during (or before) a stroke of the first
      const bool route = touches_.Value() < 0.5f;
      const std::size_t offset = static_cast<std::size_t>(touches_.Range(0, 10));
      if (route) {
        Route(offset);
      } else {
        Scribble(0, offset, 40);
      }
      const int finger = touches_.Range(1, 3);
      const auto start = static_cast<std::size_t>(touches_.Range(0, 20));
      Scribble(finger, start, 30);
    } else if (pick < 0.97f) {  // raw frames: any finger, any phase, anywhere at all
      for (int i = touches_.Range(1, 12); i > 0; --i) {
        std::vector<PlannedTouch> frame;
        for (int f = touches_.Range(0, 3); f > 0; --f) {
          const engine::Vec2 far{touches_.Range(-5000.0f, 5000.0f), touches_.Range(-5000.0f, 5000.0f)};
          frame.push_back({touches_.Range(0, 4), static_cast<engine::TouchPhase>(touches_.Range(0, 5)),
                           touches_.Value() < 0.3f ? far : AnyPixel()});
        }
        Add(std::move(frame));
      }
    } else {  // a long frame, as after a stall of the device
      plan_.push_back({touches_.Range(0.05f, 1.0f), {}});
    }
  }

  /// This frame's touches: route points projected now, movement since each finger's last record.
  std::vector<engine::Touch> Resolve(const std::vector<PlannedTouch>& planned) {
    std::vector<engine::Touch> touches;
    engine::Scene& scene = runtime_.ActiveScene();
    const engine::Camera* camera = engine::Camera::Main(scene);
    const auto runner = content::FindScriptTarget(scene, "runner");
    const auto zone = content::FindScriptTarget(scene, "touchdown");
    for (const PlannedTouch& p : planned) {
      engine::Vec2 at = p.pixel;
      if (p.onRoute) {
        at = {Width() * 0.5f, Height() * 0.5f};
        if (camera && runner && zone) {
          engine::Vec3 world = *runner + (*zone - *runner) * p.along;
          world.x += p.sideways;
          world.y = content::FieldSurfaceY();
          const engine::Vec3 screen = camera->WorldToScreenPoint(world);
          at = {screen.x, screen.y};
        }
      }
      engine::Vec2& last = lastPixel_[p.finger];
      const engine::Vec2 delta = p.phase == engine::TouchPhase::Began ? engine::Vec2(0.0f) : at - last;
      last = at;
      touches.push_back({p.finger, p.phase, at, delta});
    }
    return touches;
  }

  int level_;
  long seed_;
  Tally& tally_;
  engine::MemoryPreferenceStore prefs_;
  engine::Runtime runtime_;
  engine::FrameDriver driver_{runtime_};
  std::optional<app::EventStream> stream_;
  engine::RandomGenerator touches_;
  std::vector<PlannedFrame> plan_;
  std::map<int, engine::Vec2> lastPixel_;
  long lastLineFrame_ = 0;
  double lastLineTime_ = 0.0;
  double lastLineRealtime_ = 0.0;
  bool failed_ = false;
};

TEST(Soak, RandomTouchesOnEveryLevelKeepTheGameSoundAndReallyPlayIt) {
  const long frames = EnvNumber("ENDZONE_SOAK_FRAMES", 2000);
  const long seeds = EnvNumber("ENDZONE_SOAK_SEEDS", 3);
  const long firstSeed = EnvNumber("ENDZONE_SOAK_FIRST_SEED", 1);
  Tally tally;
  {
    Watchdog watchdog;
    for (int level = 1; level <= 3; ++level) {
      for (long seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        SoakGame game(level, seed, tally);
        game.Play(frames, watchdog);
      }
    }
  }
  EXPECT_EQ(tally.frames, 3 * seeds * frames);
  EXPECT_GT(tally.framesWithRunner, 0) << "the runner was never found, so its position went unchecked";
  EXPECT_GE(tally.events["LevelStart"], 3 * seeds);
  EXPECT_GT(tally.events["RouteRejected"], 0);
  EXPECT_GT(tally.events["RouteAccepted"], 0) << "no random route was accepted: the soak never reached a run";
  EXPECT_GT(tally.events["RunStart"], 0) << "no run started: the soak never played the game";
  std::ostringstream seen;
  for (const auto& [name, count] : tally.events) seen << ' ' << name << '=' << count;
  std::printf("soak: %ld frames; events:%s\n", tally.frames, seen.str().c_str());
}

}  // namespace
