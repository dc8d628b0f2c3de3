// The final hit through the real program: the touchdown, the tap window, the shot, the boss's
// flight and rest, the reward and the reload, judged by the events it prints and the level it
// saves. Timings are read from the events' game and real times.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PlaySupport.h"
#include "support/SidelineChasers.h"
#include "content/LevelScene.h"

namespace {

using nlohmann::json;
using play_tests::TempFolder;

constexpr double kFrame = 1.0 / 60.0;  // a headless frame, seconds of real time
constexpr double kSlack = 1e-4;        // the event times are sums of float frame times
constexpr double kTapWindowSeconds = 1.65;
constexpr double kWindowTimeScale = 0.2;

class FinalHitPlayThrough : public ::testing::Test {
 protected:

  /// Steps that draw a straight route up the middle of level 2 (a level without tutorials) and
  /// run it into the touchdown.
  static std::vector<json> RunToTheTouchdown() {
    return {
        {{"wait", 0.3}},
        {{"draw", {"runner", {0, 10}, "touchdown"}}, {"seconds", 1}},
        {{"waitFor", "RunStart"}, {"timeout", 5}},
        {{"waitFor", "Touchdown"}, {"timeout", 30}},
    };
  }
  static json WindowOpens() { return {{"waitFor", "FinalHitWindow"}, {"where", {{"open", true}}}, {"timeout", 5}}; }
  static void Append(std::vector<json>& steps, const std::vector<json>& more) { steps.insert(steps.end(), more.begin(), more.end()); }

  /// Steps that win `level` past blind chasers on the sideline: a straight route up the middle,
  /// on level 1 with the taps that its two tutorials wait for.
  static std::vector<json> StraightWin(int level) {
    if (level != 1) return RunToTheTouchdown();
    return {
        {{"wait", 0.3}},
        {{"tap", {195, 300}}},  // hides the route tutorial
        {{"wait", 0.3}},
        {{"draw", {"runner", {0, 10}, "touchdown"}}, {"seconds", 1}},
        {{"waitFor", "RunStart"}, {"timeout", 5}},
        {{"waitFor", "Tutorial"}, {"where", {{"name", "Action"}, {"shown", true}}}, {"timeout", 5}},
        {{"swipe", "down"}},  // the touch that lets the paused run go on
        {{"waitFor", "Touchdown"}, {"timeout", 30}},
    };
  }

  /// Runs the program headless on `steps` with this test's own preferences (fresh, or at
  /// `level`) and the sideline tuning; returns its events.
  std::vector<json> Play(const std::vector<json>& steps, int level = 0) {
    std::vector<std::string> args = {"--headless", "--events", "--frames", "20000", "--seed", "1",
                                     "--prefs", (folder.Path() / "prefs").string(),
                                     "--script", folder.Write("script.json", json{{"steps", steps}}.dump()).string()};
    args.push_back("--content");
    args.push_back(folder.Write("level.json", testing_support::ChasersOnTheSideline().dump()).string());
    if (level > 0) {
      args.push_back("--level");
      args.push_back(std::to_string(level));
    }
    run = play_tests::RunEndzone(args, folder);
    std::vector<json> events;
    for (const std::string& line : play_tests::Lines(run.out)) events.push_back(json::parse(line));
    return events;
  }
  int SavedLevel() const {
    return json::parse(play_tests::ReadFile(folder.Path() / "prefs" / "preferences.json"))["LevelNumber"].get<int>();
  }

  static std::vector<json> Named(const std::vector<json>& events, const std::string& name) {
    std::vector<json> found;
    std::copy_if(events.begin(), events.end(), std::back_inserter(found), [&](const json& e) { return e["event"] == name; });
    return found;
  }
  /// The events from the `attempt`-th "LevelStart" (0 first) up to the next one.
  static std::vector<json> Attempt(const std::vector<json>& events, int attempt) {
    std::vector<json> found;
    int starts = -1;
    for (const json& e : events) {
      if (e["event"] == "LevelStart") ++starts;
      if (starts == attempt) found.push_back(e);
      if (starts > attempt) break;
    }
    return found;
  }
  /// The only event named `name`; fails the test (and gives an empty object) otherwise.
  static json One(const std::vector<json>& events, const std::string& name) {
    const std::vector<json> found = Named(events, name);
    EXPECT_EQ(found.size(), 1u) << "events named " << name;
    return found.empty() ? json::object() : found.front();
  }
  static double GameSecondsBetween(const json& from, const json& to) { return to.value("time", 0.0) - from.value("time", 0.0); }
  static double RealSecondsBetween(const json& from, const json& to) {
    return to.value("realtime", 0.0) - from.value("realtime", 0.0);
  }

  TempFolder folder;
  play_tests::ProgramRun run;
};

// From a fresh install, three won levels in one run of the program, each a straight run to the
// touchdown past blind chasers and then a tap: each attempt's shot and rest pay 100 coins per
// unit of the tile's multiplier, save the next level and reload, so the levels come 1, 2, 3 and
// then 1 again, which is also what is left saved. (The kept winning scripts beat the real chase
// level by level in ChaseScriptPlayThroughTests; chained, each level would start from random
// draws its script was not played against.)
TEST_F(FinalHitPlayThrough, ThreeWinsInOneRunPayTheirTilesAndCycleTheLevelsOneTwoThreeAndBackToOne) {
  std::vector<json> steps;
  for (int level = 1; level <= 3; ++level) {
    Append(steps, StraightWin(level));
    Append(steps, {WindowOpens(), {{"wait", 0.3}}, {{"tap", {195, 300}}}, {{"waitFor", "Restart"}, {"timeout", 30}}});
  }
  steps.push_back({{"wait", 0.2}});  // the fourth level's first frames
  const std::vector<json> events = Play(steps);
  ASSERT_EQ(run.status, 0) << run.err;

  std::vector<int> levels;
  for (const json& start : Named(events, "LevelStart")) levels.push_back(start["level"]);
  ASSERT_EQ(levels, (std::vector<int>{1, 2, 3, 1}));
  EXPECT_EQ(SavedLevel(), 1);

  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE("level " + std::to_string(attempt + 1));
    const std::vector<json> played = Attempt(events, attempt);
    One(played, "Touchdown");
    const std::vector<json> window = Named(played, "FinalHitWindow");
    ASSERT_EQ(window.size(), 2u);
    EXPECT_EQ(window[0]["open"], true);
    EXPECT_EQ(window[1]["open"], false);
    EXPECT_EQ(window[1]["tapped"], true);
    EXPECT_LT(RealSecondsBetween(window[0], window[1]), kTapWindowSeconds);
    const json shoot = One(played, "Shoot");
    EXPECT_GE(GameSecondsBetween(window[1], shoot), 0.0) << "the shot animation's event comes after the tap";

    // The ball grows 1.2 a ball, from 1, until it has passed 5√3: the seventh ball is the last
    // that counts.
    const std::size_t balls = std::min<std::size_t>(Named(played, "BallCollected").size(), 7);
    const double scale = 1.0 + 1.2 * static_cast<double>(balls);
    const json hit = One(played, "BossHit");
    EXPECT_NEAR(hit["force"].get<double>(), 60.0 * scale, 1e-3);
    EXPECT_NEAR(GameSecondsBetween(shoot, hit), 1.0 / 3.0, 2.0 * kFrame) << "the ball's flight";

    const int mult = One(played, "BossRest")["mult"];
    EXPECT_GE(mult, 1);
    EXPECT_LE(mult, 70);
    const json blink = One(played, "TileBlink");
    EXPECT_EQ(blink["mult"], mult);
    const json coins = One(played, "Coins");
    EXPECT_EQ(coins["amount"], 100 * mult);
    // Six blinks of 0.24 s of game time, each half whole frames long.
    EXPECT_NEAR(GameSecondsBetween(blink, coins), 1.44, 12.0 * kFrame + kSlack);
    EXPECT_EQ(One(played, "LevelSaved")["level"], attempt + 2 > 3 ? 1 : attempt + 2);
    const json restart = One(played, "Restart");
    EXPECT_NEAR(GameSecondsBetween(coins, restart), 1.2, kFrame + kSlack);
    EXPECT_TRUE(Named(played, "Fail").empty());
    EXPECT_TRUE(Named(played, "BossTackle").empty());
  }
}

// No tap: the window closes after 1.65 s of real time, a third of a second of the slowed game's
// time; the boss tackles at once, the runner fails by his hand a quarter of a second later, the
// lose panel follows a second after that and the reload two seconds later, on the same level.
TEST_F(FinalHitPlayThrough, WithoutATapTheWindowClosesAndTheBossTacklesTheRunnerAndTheLevelIsPlayedAgain) {
  std::vector<json> steps = RunToTheTouchdown();
  Append(steps, {WindowOpens(), {{"waitFor", "Restart"}, {"timeout", 10}}, {{"wait", 0.1}}});
  const std::vector<json> events = Play(steps, 2);
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<json> played = Attempt(events, 0);
  const std::vector<json> window = Named(played, "FinalHitWindow");
  ASSERT_EQ(window.size(), 2u);
  EXPECT_EQ(window[1]["tapped"], false);
  const double realOpen = RealSecondsBetween(window[0], window[1]);
  EXPECT_GE(realOpen, kTapWindowSeconds - kSlack);
  EXPECT_LT(realOpen, kTapWindowSeconds + kFrame + kSlack);
  EXPECT_NEAR(GameSecondsBetween(window[0], window[1]), kTapWindowSeconds * kWindowTimeScale, kWindowTimeScale * kFrame + kSlack);

  const json tackle = One(played, "BossTackle");
  EXPECT_EQ(tackle["frame"], window[1]["frame"]) << "the boss sets off as the window closes";
  const json fail = One(played, "Fail");
  EXPECT_EQ(fail["byBoss"], true);
  EXPECT_NEAR(GameSecondsBetween(tackle, fail), 0.25, kFrame + kSlack);
  const std::vector<json> panels = Named(played, "Panel");
  ASSERT_FALSE(panels.empty());
  const json lose = panels.back();
  EXPECT_EQ(lose["name"], "Lose");
  EXPECT_NEAR(GameSecondsBetween(fail, lose), 1.0, kFrame + kSlack);
  EXPECT_NEAR(GameSecondsBetween(lose, One(played, "Restart")), 2.0, kFrame + kSlack);

  EXPECT_TRUE(Named(played, "Shoot").empty());
  EXPECT_TRUE(Named(played, "BossHit").empty());
  EXPECT_TRUE(Named(played, "LevelSaved").empty());
  const std::vector<json> starts = Named(events, "LevelStart");
  ASSERT_EQ(starts.size(), 2u) << "the reload has started the next attempt";
  EXPECT_EQ(starts[1]["level"], 2);
  EXPECT_EQ(SavedLevel(), 2);
}

// A finger already resting on the screen as the window opens is not the tap, and lifting it is
// not one either; a new tap 1.6 s of real time into the window, with a twentieth of a second
// left, still shoots.
TEST_F(FinalHitPlayThrough, AFingerAlreadyDownIsNotTheTapButANewTapLateInTheWindowStillShoots) {
  std::vector<json> steps = RunToTheTouchdown();
  // Down one frame after the touchdown and held for a second: the window opens half a second
  // of game time after the touchdown, with the finger on the screen.
  steps.push_back({{"touch", {{"phase", "began"}}}});
  for (int frame = 0; frame < 60; ++frame) steps.push_back({{"touch", {{"phase", "stationary"}}}});
  steps.push_back({{"touch", {{"phase", "ended"}}}});
  // The window opens 30 frames after the touchdown, so the finger lifts 32 frames into it; the
  // tap's finger lands 96 frames in, at 1.6 s, three frames before the window would close.
  steps.push_back({{"wait", 64.0 * kFrame}});
  Append(steps, {{{"tap", {195, 300}}}, {{"waitFor", "BossHit"}, {"timeout", 3}}});
  const std::vector<json> events = Play(steps, 2);
  ASSERT_EQ(run.status, 0) << run.err;

  const json touchdown = One(events, "Touchdown");
  const std::vector<json> window = Named(events, "FinalHitWindow");
  ASSERT_EQ(window.size(), 2u);
  ASSERT_LT(touchdown["frame"].get<int>() + 1, window[0]["frame"].get<int>()) << "the finger was down before the window opened";
  ASSERT_GT(touchdown["frame"].get<int>() + 62, window[0]["frame"].get<int>()) << "and lifted after it had opened";
  EXPECT_EQ(window[1]["tapped"], true);
  const double tappedAt = RealSecondsBetween(window[0], window[1]);
  EXPECT_GT(tappedAt, 1.6 - kSlack) << "the resting finger did not close the window";
  EXPECT_LT(tappedAt, kTapWindowSeconds);
  EXPECT_TRUE(Named(events, "BossTackle").empty());
  One(events, "Shoot");
  EXPECT_NEAR(One(events, "BossHit")["force"].get<double>(), 60.0, 1e-3) << "no ball collected";
}

}  // namespace
