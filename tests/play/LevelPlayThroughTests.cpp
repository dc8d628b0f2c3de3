// Play-throughs of the real level scene: the built program, headless, driven by touch scripts,
// judged by the events it prints.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PlaySupport.h"
#include "support/SidelineChasers.h"
#include "content/LevelScene.h"

namespace {

using play_tests::TempFolder;

// Each test gets a new fixture, so `folder` and the preferences inside it start out empty. `Play`
// returns the parsed events and leaves the exit status and both output streams in `run`, which is
// why tests check `run.status` right after it. A second `Play` in one test would find the first
// one's preferences.
class LevelPlayThrough : public ::testing::Test {
 protected:
  /// Runs the program on `script` with fresh preferences (or `level`), returning its events.
  /// `content`, when given, is the tuning file the program plays instead of its own.
  std::vector<nlohmann::json> Play(const std::string& script, int level = 0, int frames = 6000,
                                   const std::string& content = {}) {
    std::vector<std::string> args = {"--headless", "--events", "--prefs", (folder.Path() / "prefs").string(),
                                     "--frames", std::to_string(frames), "--script",
                                     folder.Write("script.json", script).string()};
    // Level 0 leaves the flag out, so the program picks the level itself; the fresh-start test
    // depends on this to see it choose level 1.
    if (level > 0) {
      args.push_back("--level");
      args.push_back(std::to_string(level));
    }
    if (!content.empty()) {
      args.push_back("--content");
      args.push_back(folder.Write("level.json", content).string());
    }
    // `run` is set before parsing, and `parse` throws on a line that is not JSON, so stray text on
    // standard output fails the test before its status check.
    run = play_tests::RunEndzone(args, folder);
    std::vector<nlohmann::json> events;
    for (const std::string& line : play_tests::Lines(run.out)) events.push_back(nlohmann::json::parse(line));
    return events;
  }
  // Copies the matching events in printed order, empty when there are none. Each event must have
  // an "event" key, because `operator[]` on a const object may not be given a missing one.
  static std::vector<nlohmann::json> Named(const std::vector<nlohmann::json>& events, const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const auto& e : events) {
      if (e["event"] == name) found.push_back(e);
    }
    return found;
  }
  // Position of the first event of that name. The -1 for a missing event is less than any real
  // position, so an order check also needs proof that the earlier event is there.
  static int Index(const std::vector<nlohmann::json>& events, const std::string& name) {
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i]["event"] == name) return static_cast<int>(i);
    }
    return -1;
  }

  TempFolder folder;
  play_tests::ProgramRun run;
};

TEST_F(LevelPlayThrough, AFreshStartOpensLevelOneWithThePathTutorialThatTheFirstTouchHides) {
  const auto events = Play(R"({"steps": [{"wait": 0.5}, {"tap": [195, 300]}, {"wait": 0.2}]})");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(Named(events, "LevelStart").size(), 1u);
  EXPECT_EQ(Named(events, "LevelStart")[0]["level"], 1);
  EXPECT_EQ(Named(events, "Phase").at(0)["phase"], "Path");
  const auto tutorial = Named(events, "Tutorial");
  // Fatal on purpose, as the lines below index both entries: shown, then hidden.
  ASSERT_EQ(tutorial.size(), 2u);
  EXPECT_EQ(tutorial[0]["shown"], true);
  EXPECT_EQ(tutorial[1]["shown"], false);
  EXPECT_EQ(tutorial[1]["name"], "Path");
}

// The first tap only hides the tutorial; a bare tap after it and a stroke short of the zone are
// refused routes.
TEST_F(LevelPlayThrough, ATapAndAShortStrokeAreRejectedAndNothingElseChanges) {
  // The closing five seconds outlast the two between an accepted route and its run, leaving time
  // for a wrongly accepted stroke to show up as further events.
  const auto events = Play(R"({"steps": [
      {"wait": 0.3}, {"tap": [195, 300]}, {"wait": 0.5}, {"tap": [195, 300]}, {"wait": 0.5},
      {"draw": ["runner", [0, 5], [2, 15]], "seconds": 0.5}, {"wait": 5}]})");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rejected = Named(events, "RouteRejected");
  ASSERT_EQ(rejected.size(), 2u) << "the tutorial's tap is no route";
  const auto hidden = Named(events, "Tutorial");
  ASSERT_EQ(hidden.size(), 2u);
  // The script waits half a second between the taps. A rejection caused by the first tap would
  // come at about the frame that hid the tutorial, inside the 10-frame margin.
  EXPECT_GT(rejected[0]["frame"].get<int>(), hidden[1]["frame"].get<int>() + 10) << "the second tap, not the first";
  EXPECT_EQ(rejected[0]["points"], 0);
  EXPECT_GT(rejected[1]["points"].get<int>(), 5);
  EXPECT_TRUE(Named(events, "RouteAccepted").empty());
  EXPECT_EQ(Named(events, "Phase").size(), 1u) << "still the first Path phase";
  EXPECT_TRUE(Named(events, "Restart").empty());
}

TEST_F(LevelPlayThrough, AnAcceptedRouteRunsTwoSecondsLaterAndLevelOneFreezesForTheActionTutorial) {
  // The `where` filter matters: the Path tutorial prints events of the same name. The one-second
  // wait still ends during the freeze, because script waits follow real time, not game time.
  const auto events = Play(R"({"steps": [
      {"wait": 0.3},
      {"draw": ["runner", [0, 10], [0, 30], "touchdown"], "seconds": 1},
      {"waitFor": "Tutorial", "where": {"name": "Action", "shown": true}, "timeout": 10},
      {"wait": 1}, {"tap": [195, 300]}, {"wait": 0.5}]})");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto accepted = Named(events, "RouteAccepted");
  const auto runStart = Named(events, "RunStart");
  ASSERT_EQ(accepted.size(), 1u);
  ASSERT_EQ(runStart.size(), 1u);
  EXPECT_NEAR(runStart[0]["time"].get<double>() - accepted[0]["time"].get<double>(), 2.0, 0.05);
  EXPECT_EQ(Named(events, "Phase").back()["phase"], "Action");

  // The freeze and the tutorial's unfreeze; the same touch then runs as a slow-motion swipe.
  const auto scales = Named(events, "TimeScale");
  const auto freeze = std::find_if(scales.begin(), scales.end(), [](const nlohmann::json& e) { return e["scale"] == 0.0; });
  // The first half must be tested first: `freeze + 1` is only valid when a freeze was found. Both
  // entries are dereferenced below.
  ASSERT_TRUE(freeze != scales.end() && freeze + 1 != scales.end());
  const nlohmann::json& frozen = *freeze;
  const nlohmann::json& unfrozen = *(freeze + 1);
  EXPECT_EQ(unfrozen["scale"], 1.0);
  EXPECT_NEAR(frozen["time"].get<double>() - runStart[0]["time"].get<double>(), 0.75, 0.05);
  // Frozen for the tutorial: a second of real time passes without game time.
  const double frozenFor = unfrozen["realtime"].get<double>() - frozen["realtime"].get<double>();
  // Slightly under the scripted second, to leave room for frame rounding at either end.
  EXPECT_GT(frozenFor, 0.9);
  EXPECT_NEAR(unfrozen["time"].get<double>(), frozen["time"].get<double>(), 1e-6);
}

// One row of the level table: the number passed as `--level`, and the section count its field must
// report, which also sets the shortest believable run time.
struct LevelCase {
  int level;
  int sections;
};

// Adds `GetParam` to the fixture through `WithParamInterface`, which has no `Test` base of its
// own; `TestWithParam` would bring in a second one beside that of `LevelPlayThrough`.
class EveryLevelPlayThrough : public LevelPlayThrough, public ::testing::WithParamInterface<LevelCase> {
 protected:
};

TEST_P(EveryLevelPlayThrough, ARouteIntoTheFarZoneIsAcceptedAndRunsIntoTheTouchdown) {
  // Level 1 freezes the run for its tutorial until a touch: a swipe up, a jump, which leaves the
  // run's speed alone.
  const std::string tutorial = GetParam().level == 1
      ? R"({"waitFor": "Tutorial", "where": {"name": "Action", "shown": true}, "timeout": 5}, {"swipe": "up"},)"
      : "";
  const auto events = Play(R"({"steps": [
      {"wait": 0.3},
      {"draw": ["runner", [0, 10], "touchdown"], "seconds": 1},
      {"waitFor": "RunStart", "timeout": 5},)" + tutorial + R"(
      {"waitFor": "Touchdown", "timeout": 30}, {"wait": 0.3}]})",
                           GetParam().level, 6000, testing_support::ChasersOnTheSideline().dump());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Named(events, "LevelStart").at(0)["level"], GetParam().level);
  const auto laidOut = Named(events, "FieldLaidOut");
  ASSERT_EQ(laidOut.size(), 1u);
  EXPECT_EQ(laidOut[0]["sections"], GetParam().sections);
  EXPECT_EQ(Named(events, "RouteAccepted").size(), 1u);
  EXPECT_LT(Index(events, "RouteAccepted"), Index(events, "RunStart"));

  const auto sounds = Named(events, "Sound");
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["name"], "Ambient") << "the stadium murmur starts with the level";
  EXPECT_EQ(sounds[0]["op"], "play");
  EXPECT_LT(Index(events, "Sound"), Index(events, "Phase"));
  // Looked up by name, not by position, so other sounds may play between the ambient one and the
  // steps.
  const auto footsteps = std::find_if(sounds.begin(), sounds.end(), [](const nlohmann::json& e) { return e["name"] == "FootSteps"; });
  ASSERT_NE(footsteps, sounds.end());
  EXPECT_EQ((*footsteps)["op"], "play");
  EXPECT_NEAR((*footsteps)["time"].get<double>(), Named(events, "RunStart")[0]["time"].get<double>(), 1e-6)
      << "the steps start with the run";

  // The run crosses the whole field into the zone, and the final hit begins on the touchdown.
  const auto touchdown = Named(events, "Touchdown");
  ASSERT_EQ(touchdown.size(), 1u);
  EXPECT_TRUE(Named(events, "PathEnd").empty());
  const double runSeconds = touchdown[0]["time"].get<double>() - Named(events, "RunStart")[0]["time"].get<double>();
  // Ten units a section at 8 units a second: level 1 needs more than 10 * 4 / 8 = 5 seconds, level
  // 2 more than 7.5 and level 3 more than 10. A touchdown reported too early fails here.
  EXPECT_GT(runSeconds, 10.0 * GetParam().sections / 8.0) << "the whole field at 8 units a second";
  std::vector<std::string> phases;
  for (const auto& phase : Named(events, "Phase")) phases.push_back(phase["phase"]);
  // Comparing the whole list also rules out a repeated phase, such as a second Path after a
  // restart.
  EXPECT_EQ(phases, (std::vector<std::string>{"Path", "Action", "FinalHit"}));
  // Exact equality, without a tolerance, holds because both events carry the same frame's clock
  // value.
  EXPECT_EQ(Named(events, "Phase").back()["time"], touchdown[0]["time"]) << "the same frame";
}

// A new level needs a row here with its section count; the time limit in the test follows from
// that count.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelPlayThrough,
                         ::testing::Values(LevelCase{1, 4}, LevelCase{2, 6}, LevelCase{3, 8}));

}  // namespace
