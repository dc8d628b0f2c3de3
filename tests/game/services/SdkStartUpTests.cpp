// The analytics and social start-up: both SDK stand-ins start once per run however often the
// level reloads, the social one sends its activation whenever the app comes back, and each
// writes its calls to its own log in the data folder.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "engine/platform/GameEvents.h"
#include "engine/platform/Log.h"
#include "game/services/FacebookTracker.h"
#include "game/services/GAInitializer.h"
#include "game/services/SdkDataFolder.h"
#include "support/SceneFixture.h"

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SdkStartUpTest : public testing_support::SceneFixture {
 protected:
  SdkStartUpTest() {
    folder = std::filesystem::temp_directory_path() /
             ("endzone-sdk-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    runtime.events.AddListener([this](std::string_view name, const engine::GameEvents::Fields& fields) {
      if (name == "Sdk") calls.push_back(fields["sdk"].get<std::string>() + ":" + fields["call"].get<std::string>());
    });
    engine::Log::SetSink([this](engine::LogLevel, std::string_view message) { log.emplace_back(message); });
    // Every load brings its own pair, as the level scene does.
    buildScene = [this](engine::Scene& scene) {
      scene.CreateObject("GAInitializer")->AddComponent<GAInitializer>()->dataFolder = dataFolder;
      scene.CreateObject("FacebookTracker")->AddComponent<FacebookTracker>()->dataFolder = dataFolder;
    };
  }
  ~SdkStartUpTest() override { std::filesystem::remove_all(folder); }

  /// The first load of the run and its first frame, before which the SDKs start.
  void Start() {
    Reload();
    StepFrames(1);
  }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  std::filesystem::path folder;
  std::filesystem::path dataFolder;  // what the next loads give their pair
  std::vector<std::string> calls;  // "sdk:call"
  std::vector<std::string> log;
};

TEST_F(SdkStartUpTest, BothSdksStartOncePerRunAcrossThreeReloadsAndKeepTheirFirstComponents) {
  dataFolder = folder;
  Start();
  GAInitializer* analytics = GAInitializer::Instance();
  FacebookTracker* social = FacebookTracker::Instance();
  ASSERT_TRUE(analytics && social);
  for (int reload = 0; reload < 3; ++reload) Reload();
  StepFrames(1);  // the copies of the last load go at the end of its first frame

  EXPECT_EQ(calls, (std::vector<std::string>{"analytics:initialise", "social:initialise"}));
  EXPECT_EQ(GAInitializer::Instance(), analytics);
  EXPECT_EQ(FacebookTracker::Instance(), social);
  EXPECT_EQ(scene().FindObjectsOfType<GAInitializer>().size(), 1u);
  EXPECT_EQ(scene().FindObjectsOfType<FacebookTracker>().size(), 1u);
  EXPECT_TRUE(social->initCalled);
  EXPECT_EQ(Lines(folder / "analytics.log"), std::vector<std::string>{"initialise"});
  EXPECT_EQ(Lines(folder / "social.log"), std::vector<std::string>{"initialise"});
}

TEST_F(SdkStartUpTest, AResumeBeforeTheSocialSdkIsReadySendsOneActivationOnceItIs) {
  dataFolder = folder;
  Start();
  FacebookTracker* social = FacebookTracker::Instance();
  ASSERT_FALSE(social->Social().IsInitialized(runtime.clock.FrameCount()));

  driver.SetAppPaused(true);
  driver.SetAppPaused(false);
  driver.SetAppPaused(true);
  driver.SetAppPaused(false);  // a second resume while still waiting adds nothing
  EXPECT_EQ(Count("social:activate"), 0);
  EXPECT_TRUE(Logged("OnApplicationPause = True"));
  EXPECT_TRUE(Logged("OnApplicationPause = False"));

  StepFrames(static_cast<int>(FacebookTracker::kFramesToInitialise) + 2);
  EXPECT_EQ(Count("social:activate"), 1);
  EXPECT_EQ(Count("social:initialise"), 1);
  EXPECT_TRUE(Logged("Facebook Activate Event Logged"));
  EXPECT_EQ(Lines(folder / "social.log"), (std::vector<std::string>{"initialise", "activate-app"}));

  // Once it is ready a resume activates at once; a pause only logs.
  driver.SetAppPaused(true);
  EXPECT_EQ(Count("social:activate"), 1);
  driver.SetAppPaused(false);
  EXPECT_EQ(Count("social:activate"), 2);
  EXPECT_EQ(Count("analytics:activate"), 0);
}

TEST_F(SdkStartUpTest, TheRunsDataFolderStandsInForAnUnsetOneAndWithoutAnyNothingIsWritten) {
  dataFolder.clear();
  runtime.Service<SdkDataFolder>().path = folder / "run";
  Start();
  EXPECT_EQ(Lines(folder / "run" / "analytics.log"), std::vector<std::string>{"initialise"});
  EXPECT_EQ(Lines(folder / "run" / "social.log"), std::vector<std::string>{"initialise"});

  // A new run without any folder: the calls still happen, nothing lands on disk, one line each.
  engine::Runtime bare;
  engine::FrameDriver bareDriver{bare};
  std::vector<std::string> bareLog;
  bare.logSink = [&](engine::LogLevel, std::string_view message) { bareLog.emplace_back(message); };
  bare.scenes.Register(0, "Bare", buildScene);
  bare.scenes.LoadSceneNow(0);
  {
    auto current = bare.MakeCurrent();
    bareDriver.SetAppPaused(false);
    for (int frame = 0; frame < 6; ++frame) bareDriver.StepFrame(1.0f / 60.0f);
  }
  const auto notes = [&](const std::string& line) { return std::count(bareLog.begin(), bareLog.end(), line); };
  // Said once per stand-in, though the social one has made two calls by now.
  EXPECT_EQ(notes("analytics stand-in: no data folder, its calls are not written"), 1);
  EXPECT_EQ(notes("social stand-in: no data folder, its calls are not written"), 1);
  EXPECT_EQ(notes("Facebook Activate Event Logged"), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "analytics.log"));
}

// Each case puts something other than a log file where the analytics log goes.
struct PlantedLog {
  const char* name;
  std::function<void(const std::filesystem::path& log, const std::filesystem::path& elsewhere)> plant;
  const char* why;  // the end of the warning
};

void PrintTo(const PlantedLog& planted, std::ostream* out) { *out << planted.name; }

class SdkLogRefusalTest : public SdkStartUpTest, public ::testing::WithParamInterface<PlantedLog> {
 public:
  static int reader;  // the read end of a FIFO that has one

 protected:
  ~SdkLogRefusalTest() override {
    if (reader >= 0) ::close(reader);
    reader = -1;
  }
};
int SdkLogRefusalTest::reader = -1;

TEST_P(SdkLogRefusalTest, IsRefusedAtOnceWithOneLineNamingItAndNothingWrittenThrough) {
  // A folder with a newline in its name: the warning stays one line.
  dataFolder = folder / "da\nta";
  std::filesystem::create_directories(dataFolder);
  const std::filesystem::path elsewhere = folder / "elsewhere.txt";
  std::ofstream(elsewhere) << "mine\n";
  GetParam().plant(dataFolder / "analytics.log", elsewhere);
  // A hang ends the test binary instead of stalling it.
  const auto previous = std::signal(SIGALRM, SIG_DFL);
  ::alarm(10);
  Start();
  ::alarm(0);
  std::signal(SIGALRM, previous);
  const std::string warning = "analytics stand-in: cannot write \"" + folder.string() + "/da\\nta/analytics.log\": it ";
  EXPECT_TRUE(Logged(warning + GetParam().why)) << (log.empty() ? std::string("nothing logged") : log.front());
  EXPECT_EQ(Lines(elsewhere), std::vector<std::string>{"mine"}) << "written through a link";
  EXPECT_EQ(Lines(dataFolder / "social.log"), std::vector<std::string>{"initialise"}) << "the other log is written";
}

INSTANTIATE_TEST_SUITE_P(
    Planted, SdkLogRefusalTest,
    ::testing::Values(
        // No reader: a blocking open waited for one for ever, through Ctrl-C and SIGTERM.
        PlantedLog{"FifoWithoutReader", [](const auto& log, const auto&) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); },
                   "cannot be opened (No such device or address)"},
        PlantedLog{"FifoWithReader",
                   [](const auto& log, const auto&) {
                     ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
                     SdkLogRefusalTest::reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
                   },
                   "is not a regular file"},
        PlantedLog{"LinkToAFile", [](const auto& log, const auto& elsewhere) { std::filesystem::create_symlink(elsewhere, log); },
                   "cannot be opened (Too many levels of symbolic links)"},
        PlantedLog{"Folder", [](const auto& log, const auto&) { std::filesystem::create_directories(log); },
                   "cannot be opened (Is a directory)"}),
    [](const ::testing::TestParamInfo<PlantedLog>& info) { return std::string(info.param.name); });

}  // namespace
