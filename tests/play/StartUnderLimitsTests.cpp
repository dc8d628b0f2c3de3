#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/App.h"
#include "engine/core/ParallelTasks.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/render/gl/FontAtlas.h"
#include "play/PlaySupport.h"
#include "support/ResourceLimits.h"

// A start where the system refuses threads or memory: the game either plays, its helper work
// done on the calling thread, or stops at once with one line and status 1; never an abort, a
// hang, or a run of empty frames that reports success.

namespace play_tests {
namespace {

using limits_tests::ChildLimits;
using limits_tests::RunLimited;

struct ThreadLimit {
  const char* name;
  rlim_t threads;  // of the child's user, the child included
};
void PrintTo(const ThreadLimit& limit, std::ostream* out) { *out << limit.name; }

class StartWithFewThreads : public testing::TestWithParam<ThreadLimit> {
 protected:
  ChildLimits Limits() const { return ChildLimits{GetParam().threads, std::nullopt}; }
  // The program runs as the limited user: it needs a folder of its own it may write to.
  std::vector<std::string> Flags(std::vector<std::string> flags) const {
    const std::filesystem::path prefs = folder.Path() / "prefs";
    std::filesystem::create_directories(prefs);
    chmod(folder.Path().c_str(), 0755);
    chmod(prefs.c_str(), 0777);
    flags.insert(flags.end(), {"--prefs", prefs.string()});
    return flags;
  }
  TempFolder folder;
};

TEST_P(StartWithFewThreads, HelperWorkFallsBackToTheCallingThreadAndTheGamePlays) {
  // Every task once, however many helpers could be started.
  EXPECT_EQ(RunLimited(Limits(), [] {
              std::vector<std::atomic<int>> runs(24);
              engine::RunTasks(runs.size(), [&](std::size_t i) { ++runs[i]; });
              for (const auto& r : runs) {
                if (r != 1) return 1;
              }
              return 0;
            }),
            0);
  // A task's failure reaches the caller; the helpers are joined, not left to abort the process.
  EXPECT_EQ(RunLimited(Limits(), [] {
              try {
                engine::RunTasks(24, [](std::size_t i) {
                  if (i == 5) throw std::runtime_error("task 5");
                });
              } catch (const std::runtime_error&) {
                return 0;
              }
              return 1;
            }),
            0);
  // A font other than the built-in one is baked when loaded, its fields shared out.
  EXPECT_EQ(RunLimited(Limits(), [] {
              const auto atlas = engine::FontAtlas::Bake(engine::FontAtlas::BuiltInFontFile());
              return std::holds_alternative<engine::FontAtlas>(atlas) && std::get<engine::FontAtlas>(atlas).Has(U'×') ? 0 : 1;
            }),
            0);

  const auto limited = [this] {
    // A leak check at exit stops the world with a thread of its own, which the limit refuses.
    const char* options = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((options ? std::string(options) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
    return limits_tests::ApplyLimits(Limits());
  };
  const ProgramRun headless = RunEndzone(Flags({"--headless", "--frames", "60", "--events"}), folder, limited);
  EXPECT_EQ(headless.status, 0) << headless.err;
  EXPECT_NE(headless.out.find("\"event\":\"LevelStart\""), std::string::npos) << "the level was built and started";
  const std::filesystem::path shot = folder.Path() / "prefs" / "shot.png";
  const ProgramRun drawn =
      RunEndzone(Flags({"--headless", "--render", "--frames", "3", "--screenshot", shot.string()}), folder, limited);
  EXPECT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_TRUE(std::filesystem::exists(shot)) << "a frame was drawn";
}

INSTANTIATE_TEST_SUITE_P(StartUnderLimits, StartWithFewThreads,
                         testing::Values(ThreadLimit{"NoThreadBesideItsOwn", 1}, ThreadLimit{"OneHelperThread", 2}),
                         [](const testing::TestParamInfo<ThreadLimit>& info) { return std::string(info.param.name); });

TEST(StartUnderLimits, AFontBakedWithoutTheMemoryForItIsAnErrorLineNotAnEscape) {
  if (!limits_tests::CanLimitMemory()) GTEST_SKIP() << "the address sanitizer needs an unlimited address space";
  // Room for small things, none for the font file's bytes.
  EXPECT_EQ(RunLimited(ChildLimits{std::nullopt, 256 * 1024}, [] {
              const auto atlas = engine::FontAtlas::Bake(engine::FontAtlas::BuiltInFontFile());
              const auto* error = std::get_if<std::string>(&atlas);
              return error && error->find("out of memory") != std::string::npos && error->find('\n') == std::string::npos ? 0 : 1;
            }),
            0);
}

// Counts the frames the level's objects are updated.
class FrameCounter final : public engine::Component {
 public:
  long* frames = nullptr;

 protected:
  void Update() override { ++*frames; }
};

// A component whose first frame runs out of memory, as the stands' spectators can.
class ThrowsOnStart final : public engine::Component {
 protected:
  void Start() override { throw std::bad_alloc(); }
};

struct FailedStart {
  const char* name;
  std::function<void(engine::Scene&)> build;
  const char* line;  // what the one line says
};
void PrintTo(const FailedStart& start, std::ostream* out) { *out << start.name; }

class StartThatCannotFinish : public testing::TestWithParam<FailedStart> {};

TEST_P(StartThatCannotFinish, EndsAtOnceWithOneLineAndStatusOne) {
  TempFolder folder;
  const std::string prefs = (folder.Path() / "prefs").string();
  const std::vector<std::string_view> flags{"--headless", "--frames", "60", "--prefs", prefs};
  const auto options = app::ParseArguments(flags);
  ASSERT_FALSE(options.HasError());
  app::AppHooks hooks;
  long frames = 0;
  hooks.registerScenes = [&](engine::SceneManager& scenes) {
    scenes.Register(0, "Level", [&](engine::Scene& scene) {
      scene.CreateObject("Counter")->AddComponent<FrameCounter>()->frames = &frames;
      GetParam().build(scene);
    });
  };
  testing::internal::CaptureStderr();
  const int status = app::RunApp(options.Value(), std::move(hooks));
  const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
  EXPECT_EQ(status, 1);
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_NE(lines[0].find(GetParam().line), std::string::npos) << lines[0];
  EXPECT_LE(frames, 1) << "no frames played on without the level";
}

INSTANTIATE_TEST_SUITE_P(
    StartUnderLimits, StartThatCannotFinish,
    testing::Values(
        FailedStart{"TheLevelThrowsWhileBuilt", [](engine::Scene&) { throw std::runtime_error("no seats left"); }, "no seats left"},
        FailedStart{"TheLevelRunsOutOfMemoryWhileBuilt", [](engine::Scene&) { throw std::bad_alloc(); }, "bad_alloc"},
        FailedStart{"TheFirstFrameRunsOutOfMemory",
                    [](engine::Scene& scene) { scene.CreateObject("Stands")->AddComponent<ThrowsOnStart>(); },
                    "endzone: out of memory in frame 0"}),
    [](const testing::TestParamInfo<FailedStart>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play_tests
