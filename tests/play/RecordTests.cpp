#include <gtest/gtest.h>

#include <random>

#include <nlohmann/json.hpp>

#include "play/PlaySupport.h"

// --record: a game played once, written down as a touch script, plays again the same.

namespace play_tests {
namespace {

using Json = nlohmann::json;

// A play of random strokes: the tutorial tapped away, a route drawn through random points, then
// swipes, taps and pauses in a random order. The same seed gives the same script.
std::string RandomPlayScript(unsigned seed) {
  std::mt19937 random(seed);
  const auto between = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  Json steps = Json::array({{{"waitFor", "SceneLoad"}}, {{"wait", 0.3}}, {{"tap", Json::array()}}, {{"wait", 0.2}}});
  steps.push_back({{"draw", {"runner", {between(-4, 4), between(5, 15)}, {between(-4, 4), between(20, 30)}, "touchdown"}},
                   {"seconds", between(0.8, 1.5)}});
  const char* const directions[] = {"up", "down", "left", "right"};
  for (int i = 0; i < 12; ++i) {
    switch (random() % 3) {
      case 0: steps.push_back({{"swipe", directions[random() % 4]}, {"seconds", between(0.05, 0.3)}}); break;
      case 1: steps.push_back({{"tap", {between(20, 370), between(20, 820)}}}); break;
      default: steps.push_back({{"wait", between(0.05, 0.8)}}); break;
    }
  }
  return Json({{"steps", steps}}).dump();
}

// A play that also reaches outside the screen: route points behind the camera and beside the
// field, swipes longer than the screen. Each once made a touch that --script refused to read back.
std::string WildPlayScript(unsigned seed) {
  std::mt19937 random(seed);
  const auto between = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  Json steps = Json::array({{{"waitFor", "SceneLoad"}}, {{"wait", 0.3}}, {{"tap", Json::array()}}, {{"wait", 0.2}}});
  for (int i = 0; i < 10; ++i) {
    switch (random() % 4) {
      case 0:
        steps.push_back({{"draw", {"runner", {between(-400, 400), between(-400, 60)}, "touchdown"}},
                         {"seconds", between(0.1, 1.0)}});
        break;
      case 1: steps.push_back({{"swipe", "up"}, {"pixels", between(1, 100000)}, {"seconds", between(0.05, 0.3)}}); break;
      case 2: steps.push_back({{"tap", {between(-100000, 100000), between(-100000, 100000)}}}); break;
      default: steps.push_back({{"wait", between(0.05, 0.5)}}); break;
    }
  }
  return Json({{"steps", steps}}).dump();
}

// Each event line without its real time, which is the clock's and not the game's.
std::vector<Json> GameEvents(const std::string& out) {
  std::vector<Json> events;
  for (const std::string& line : Lines(out)) {
    Json event = Json::parse(line, nullptr, false);
    EXPECT_TRUE(event.is_object()) << line;
    event.erase("realtime");
    events.push_back(std::move(event));
  }
  return events;
}

TEST(Record, ARandomPlayRecordedAndReplayedGivesTheSameEventsOnTheSameFrames) {
  TempFolder folder;
  const std::string played = folder.Write("random.json", RandomPlayScript(20240611)).string();
  const std::string recording = (folder.Path() / "recording.json").string();
  const ProgramRun first = RunEndzone({"--headless", "--seed", "11", "--events", "--script", played, "--record",
                                       recording, "--prefs", (folder.Path() / "first").string()},
                                      folder);
  ASSERT_EQ(first.status, 0) << first.err;
  const ProgramRun replay = RunEndzone({"--headless", "--seed", "11", "--events", "--script", recording, "--prefs",
                                        (folder.Path() / "replay").string()},
                                       folder);
  ASSERT_EQ(replay.status, 0) << replay.err;

  const std::vector<Json> played_events = GameEvents(first.out);
  const std::vector<Json> replayed_events = GameEvents(replay.out);
  ASSERT_GT(played_events.size(), 5u) << "the play should have done something";
  bool routeAccepted = false;
  for (const Json& event : played_events) routeAccepted = routeAccepted || event["event"] == "RouteAccepted";
  EXPECT_TRUE(routeAccepted) << first.out;
  ASSERT_EQ(replayed_events.size(), played_events.size());
  for (std::size_t i = 0; i < played_events.size(); ++i) {
    EXPECT_EQ(replayed_events[i], played_events[i]) << "event " << i;
  }

  // Raw steps only, one a line: a person can read and edit a recording.
  const Json script = Json::parse(ReadFile(recording));
  for (const Json& step : script["steps"]) EXPECT_TRUE(step.contains("touch") || step.contains("wait")) << step;
}

TEST(Record, EveryRecordingOfFortyWildPlaysReplaysWithTheSameEvents) {
  TempFolder folder;
  int differing = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const std::string name = std::to_string(seed);
    const std::string played = folder.Write("wild" + name + ".json", WildPlayScript(seed)).string();
    const std::string recording = (folder.Path() / ("recording" + name + ".json")).string();
    const ProgramRun first = RunEndzone({"--headless", "--events", "--script", played, "--record", recording, "--prefs",
                                         (folder.Path() / ("first" + name)).string()},
                                        folder);
    ASSERT_EQ(first.status, 0) << first.err;
    const ProgramRun replay = RunEndzone(
        {"--headless", "--events", "--script", recording, "--prefs", (folder.Path() / ("replay" + name)).string()}, folder);
    EXPECT_EQ(replay.status, 0) << replay.err;
    differing += GameEvents(first.out) != GameEvents(replay.out) ? 1 : 0;
  }
  EXPECT_EQ(differing, 0) << "of 40 recordings";
}

TEST(Record, AnUnwritableRecordingIsRefusedBeforeTheGameStarts) {
  TempFolder folder;
  const ProgramRun run = RunEndzone({"--headless", "--frames", "2", "--record", (folder.Path() / "no" / "rec.json").string(),
                                     "--prefs", (folder.Path() / "prefs").string()},
                                    folder);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
  EXPECT_NE(run.err.find("endzone: --record"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace play_tests
