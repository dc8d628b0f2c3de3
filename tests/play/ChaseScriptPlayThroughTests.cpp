// The chase played through the built program: headless, seeded, driven by touch scripts and
// judged by the events it prints. The chasers stand where the level file puts them, a careless
// route straight up the middle is seen, chased and caught (also with a finger held down in slow
// motion), the winning scripts of tests/play/scripts score on every level only with their swipes,
// the tuning file's preset is what the chasers play by, and a ball run through is taken. Last,
// catches on the real scene in-process (several routes, levels and seeds), where the fall itself
// can be watched: the runner thrown away from the chaser, his gear flying off, everything at
// rest on the turf.
//
// The winning scripts are played with --seed 1. Each swipe answers a chaser's attack: it waits
// for the danger ring to turn red (the attack's request) and jumps or dodges in its quarter
// second of wind-up. The same routes without those swipes are caught.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <limits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PlaySupport.h"
#include "content/LevelScene.h"
#include "content/ScriptTargets.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/AiBrain.h"
#include "game/ai/AiData.h"
#include "game/core/LevelManager.h"
#include "game/player/PlayerControls.h"
#include "support/LevelFixture.h"
#include "support/RunnerBodies.h"

namespace {

using Json = nlohmann::json;
using play_tests::TempFolder;

constexpr int kSeed = 1;
constexpr double kFrameSeconds = 1.0 / 60.0;  // a headless frame
constexpr double kAttackWindUpSeconds = 0.25;  // real time from a chaser's attack request to his attack
constexpr double kReloadSeconds = 2.0;         // game time from a catch to the reload
constexpr float kSwipeTimeScale = 0.25f;       // while a swipe's finger is down
constexpr double kLeastChaseSeconds = 0.2;     // real time from a sighting to the attack's request

std::filesystem::path ScriptFile(int level) {
  return std::filesystem::path(ENDZONE_SOURCE_DIR) / "tests/play/scripts" / ("level" + std::to_string(level) + "_win.json");
}

class ChaseScriptPlayThrough : public ::testing::Test {
 protected:
  /// Runs the program on level `level` with the script `steps` (a JSON list) for at most
  /// `frames` frames, from fresh preferences, returning its events.
  std::vector<Json> Play(const Json& steps, int level, int frames) {
    return PlayFile(folder.Write("script.json", Json{{"steps", steps}}.dump()), level, frames);
  }
  std::vector<Json> PlayFile(const std::filesystem::path& script, int level, int frames) {
    run = play_tests::RunEndzone({"--headless", "--events", "--seed", std::to_string(kSeed), "--level", std::to_string(level),
                                  "--prefs", (folder.Path() / "prefs").string(), "--frames", std::to_string(frames),
                                  "--script", script.string()},
                                 folder);
    std::vector<Json> events;
    for (const std::string& line : play_tests::Lines(run.out)) events.push_back(Json::parse(line));
    return events;
  }

  static std::vector<Json> Named(const std::vector<Json>& events, const std::string& name) {
    std::vector<Json> found;
    for (const Json& e : events) {
      if (e["event"] == name) found.push_back(e);
    }
    return found;
  }
  /// The first event called `name` at or after position `from`, or null.
  static Json First(const std::vector<Json>& events, const std::string& name, std::size_t from = 0) {
    for (std::size_t i = from; i < events.size(); ++i) {
      if (events[i]["event"] == name) return events[i];
    }
    return nullptr;
  }
  static std::size_t IndexOf(const std::vector<Json>& events, const Json& event) {
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i] == event) return i;
    }
    return events.size();
  }
  static double Time(const Json& e) { return e["time"].get<double>(); }
  static double Realtime(const Json& e) { return e["realtime"].get<double>(); }

  static Json Roster(int level) { return Json::parse(content::EmbeddedLevelJson())["chase"]["levels"][level - 1]; }

  /// The steps up to the run's start: level 1's route tutorial hidden by a tap, `route` drawn
  /// from the runner into the far zone, the camera's blend waited out.
  static Json DrawAndRun(const Json& route, int level) {
    Json steps = Json::array({{{"wait", 0.3}}});
    if (level == 1) steps.insert(steps.end(), {{{"tap", {195, 300}}}, {{"wait", 0.3}}});
    Json points = Json::array({"runner"});
    for (const Json& p : route) points.push_back(p);
    points.push_back("touchdown");
    steps.push_back({{"draw", points}, {"seconds", 1.5}});
    steps.push_back({{"waitFor", "RunStart"}, {"timeout", 5}});
    return steps;
  }
  /// Level 1 freezes the run for its tutorial until a touch; a swipe up hides it with a jump,
  /// which leaves his speed alone (a tap would burst him on into the first chaser's arms).
  static void DismissActionTutorial(Json& steps, int level) {
    if (level != 1) return;
    steps.push_back({{"waitFor", "Tutorial"}, {"where", {{"name", "Action"}, {"shown", true}}}, {"timeout", 5}});
    steps.push_back({{"swipe", "up"}});
  }

  TempFolder folder;
  play_tests::ProgramRun run;
  int plays = 0;
};

// ---------------------------------------------------------------------------------------------
// Where the chasers and the balls stand at the level's start.

struct LevelCase {
  int level;
  int balls;
};

class EveryLevelLayout : public ChaseScriptPlayThrough, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EveryLevelLayout, EachChaserStandsInHisSquareAndABallLiesBesideEachOfTheFirstChasers) {
  const auto [level, balls] = GetParam();
  const auto events = Play(Json::array({{{"wait", 0.1}}}), level, 12);
  ASSERT_EQ(run.status, 0) << run.err;
  const Json roster = Roster(level);

  // The events carry the ground position (x, z) and the sight; the height (2.6 for a chaser,
  // 2.1 for a ball) is fixed by the placement itself and pinned by the components' own tests.
  const auto placed = Named(events, "ChaserPlaced");
  ASSERT_EQ(placed.size(), roster.size());
  std::vector<bool> seen(roster.size(), false);
  for (const Json& chaser : placed) {
    const int id = chaser["id"].get<int>();
    ASSERT_TRUE(id >= 0 && id < static_cast<int>(roster.size())) << chaser;
    EXPECT_FALSE(seen[id]) << "placed twice: " << chaser;
    seen[id] = true;
    const Json& authored = roster[id];
    const double half = authored["randomPlacementCubeSize"].get<double>() / 2.0;
    EXPECT_LE(std::abs(chaser["x"].get<double>() - authored["at"][0].get<double>()), half + 1e-4) << chaser;
    EXPECT_LE(std::abs(chaser["z"].get<double>() - authored["at"][1].get<double>()), half + 1e-4) << chaser;
    EXPECT_EQ(chaser["sight"], authored["SightRange"].get<double>()) << chaser;
  }

  // The n-th ball within 3 units of the n-th chaser's authored spot: the balls are laid before
  // the chasers take their random places.
  const auto laid = Named(events, "BallPlaced");
  ASSERT_EQ(static_cast<int>(laid.size()), balls);
  for (std::size_t n = 0; n < laid.size(); ++n) {
    const double dx = laid[n]["x"].get<double>() - roster[n]["at"][0].get<double>();
    const double dz = laid[n]["z"].get<double>() - roster[n]["at"][1].get<double>();
    EXPECT_LE(std::hypot(dx, dz), 3.0 + 1e-4) << "ball " << n << ": " << laid[n];
  }
  EXPECT_LT(IndexOf(events, laid.front()), IndexOf(events, placed.front()));
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelLayout, ::testing::Values(LevelCase{1, 3}, LevelCase{2, 6}, LevelCase{3, 12}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return "Level" + std::to_string(info.param.level); });

// ---------------------------------------------------------------------------------------------
// A careless route straight up the middle.

struct CaughtCase {
  int level;
  bool fingerDown;  // a finger held on the screen from before the chaser sees him until the catch
};

class CarelessRoute : public ChaseScriptPlayThrough, public ::testing::WithParamInterface<CaughtCase> {};

TEST_P(CarelessRoute, IsSeenChasedAttackedAQuarterSecondAfterTheRequestCaughtAndReloadedOnTheSameLevel) {
  const auto [level, fingerDown] = GetParam();
  Json steps = DrawAndRun(Json::array({{0, 10}, {0, 20}}), level);
  if (fingerDown && level == 1) {
    // The finger that hides the run's tutorial stays down.
    steps.push_back({{"waitFor", "Tutorial"}, {"where", {{"name", "Action"}, {"shown", true}}}, {"timeout", 5}});
  } else {
    DismissActionTutorial(steps, level);
  }
  if (fingerDown) {
    // Down as the run starts (on level 1 as its tutorial shows), before any attack, and held
    // (slow motion) for 12 s of real time: through the attack; the catch may come after the
    // lift. The scene may reload while the finger is still down; the Path phase ignores a finger
    // that does not move.
    steps.push_back({{"touch", {{"phase", "began"}}}});
    for (int frame = 0; frame < 720; ++frame) steps.push_back({{"touch", {{"phase", "stationary"}}}});
    steps.push_back({{"touch", {{"phase", "ended"}}}});
    steps.push_back({{"wait", 2.5}});
  } else {
    steps.push_back({{"waitFor", "LevelStart"}, {"timeout", 15}});
    steps.push_back({{"wait", 0.1}});
  }
  const auto events = Play(steps, level, 1500);
  ASSERT_EQ(run.status, 0) << run.err;

  // He is seen, and the chaser who attacks is one who saw him.
  const Json sees = First(events, "ChaserSees");
  ASSERT_FALSE(sees.is_null());
  EXPECT_EQ(sees["on"], true);
  const Json attack = First(events, "ChaserAttack", IndexOf(events, sees));
  ASSERT_FALSE(attack.is_null());
  bool attackerSaw = false;
  for (const Json& s : Named(events, "ChaserSees")) attackerSaw = attackerSaw || (s["id"] == attack["id"] && s["on"] == true);
  EXPECT_TRUE(attackerSaw) << attack;

  // The request lists the chaser in the danger ring at once (the ring shows it at its next
  // update, at most a frame later); the attack follows a quarter second of real time after the
  // request, whatever the time scale.
  const Json danger = First(events, "DangerArea");
  ASSERT_FALSE(danger.is_null());
  EXPECT_EQ(danger["on"], true);
  EXPECT_LT(IndexOf(events, sees), IndexOf(events, danger));
  // He ran after him first: the request comes a while after the sighting, not on it.
  EXPECT_GE(Realtime(danger) - Realtime(sees), kLeastChaseSeconds) << "struck on sight";
  const double windUp = Realtime(attack) - Realtime(danger);
  EXPECT_GE(windUp, kAttackWindUpSeconds - kFrameSeconds - 1e-3) << "real seconds";
  EXPECT_LE(windUp, kAttackWindUpSeconds + 1e-3) << "real seconds";
  const auto scales = Named(events, "TimeScale");
  double scaleAtAttack = 1.0;
  for (const Json& s : scales) {
    if (IndexOf(events, s) < IndexOf(events, attack)) scaleAtAttack = s["scale"].get<double>();
  }
  const double expectedScale = fingerDown ? kSwipeTimeScale : 1.0;
  EXPECT_EQ(scaleAtAttack, expectedScale);
  EXPECT_NEAR(Time(attack) - Time(danger), windUp * expectedScale, 1e-3) << "game seconds";

  // The catch: the run fails by a chaser's hand, the chasers are let go and the lose panel shows
  // in the same frame.
  const auto fails = Named(events, "Fail");
  ASSERT_EQ(fails.size(), 1u);
  const Json& fail = fails[0];
  EXPECT_EQ(fail["byBoss"], false);
  EXPECT_LT(IndexOf(events, attack), IndexOf(events, fail));
  EXPECT_TRUE(Named(events, "Touchdown").empty());
  const Json letGo = First(events, "ChasersLetGo", IndexOf(events, fail));
  ASSERT_FALSE(letGo.is_null());
  EXPECT_EQ(letGo["count"], Roster(level).size());
  EXPECT_EQ(letGo["frame"], fail["frame"]);
  const Json panel = First(events, "Panel", IndexOf(events, fail));
  ASSERT_FALSE(panel.is_null());
  EXPECT_EQ(panel["name"], "Lose");
  EXPECT_EQ(panel["frame"], fail["frame"]);

  // Two seconds later the scene reloads on the same level, and nothing was saved.
  const Json restart = First(events, "Restart", IndexOf(events, fail));
  ASSERT_FALSE(restart.is_null());
  EXPECT_NEAR(Time(restart) - Time(fail), kReloadSeconds, kFrameSeconds + 1e-3);
  const Json again = First(events, "LevelStart", IndexOf(events, restart));
  ASSERT_FALSE(again.is_null());
  EXPECT_EQ(again["level"], level);
  EXPECT_TRUE(Named(events, "LevelSaved").empty());
  EXPECT_EQ(Json::parse(play_tests::ReadFile(folder.Path() / "prefs" / "preferences.json"))["LevelNumber"], level);
}

INSTANTIATE_TEST_SUITE_P(Levels, CarelessRoute,
                         ::testing::Values(CaughtCase{1, false}, CaughtCase{2, false}, CaughtCase{3, false},
                                           CaughtCase{1, true}, CaughtCase{2, true}, CaughtCase{3, true}),
                         [](const ::testing::TestParamInfo<CaughtCase>& info) {
                           return "Level" + std::to_string(info.param.level) + (info.param.fingerDown ? "FingerDown" : "");
                         });

// ---------------------------------------------------------------------------------------------
// The winning scripts.

class WinningScript : public ChaseScriptPlayThrough, public ::testing::WithParamInterface<int> {};

TEST_P(WinningScript, ScoresWithoutACatchAndEndsBeforeTheTapWindowOpens) {
  const int level = GetParam();
  const auto events = PlayFile(ScriptFile(level), level, 2400);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(First(events, "LevelStart")["level"], level);
  EXPECT_EQ(Named(events, "RouteAccepted").size(), 1u) << "drawn once, into the zone";
  EXPECT_TRUE(Named(events, "Fail").empty()) << "caught";
  const auto touchdown = Named(events, "Touchdown");
  ASSERT_EQ(touchdown.size(), 1u);
  EXPECT_FALSE(Named(events, "Command").empty()) << "the route is helped along with swipes";

  // The script ends a moment after the touchdown, before the tap window opens: whoever plays
  // the final hit appends a wait for the window and a tap.
  EXPECT_TRUE(Named(events, "FinalHitWindow").empty());
  EXPECT_LT(Realtime(events.back()) - Realtime(touchdown[0]), 0.5);
}

/// `steps` without the swipes that answer an attack (each follows a wait for the danger ring).
Json WithoutAnswers(const Json& steps) {
  Json kept = Json::array();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].value("waitFor", "") == "DangerArea") {
      ++i;  // and the swipe after it
      continue;
    }
    // Caught, he never reaches the zone: the lose panel (or, scoring, the final hit's) ends it.
    kept.push_back(steps[i].value("waitFor", "") == "Touchdown" ? Json{{"waitFor", "Panel"}, {"timeout", 30}} : steps[i]);
  }
  return kept;
}

TEST_P(WinningScript, AnswersAttacksWithItsSwipesAndTheSameRouteWithoutThemIsCaught) {
  const int level = GetParam();
  const Json steps = Json::parse(play_tests::ReadFile(ScriptFile(level)))["steps"];
  const auto won = Play(steps, level, 2400);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(Named(won, "Touchdown").size(), 1u);
  // Every answering swipe came inside an attack's wind-up: after the request, before the lunge.
  int answered = 0;
  for (std::size_t i = 0; i < won.size(); ++i) {
    if (won[i]["event"] != "DangerArea" || won[i]["on"] != true) continue;
    const Json command = First(won, "Command", i);
    const Json attack = First(won, "ChaserAttack", i);
    if (command.is_null() || attack.is_null() || IndexOf(won, command) > IndexOf(won, attack)) continue;
    EXPECT_LE(Realtime(command) - Realtime(won[i]), kAttackWindUpSeconds) << command;
    ++answered;
  }
  EXPECT_GE(answered, 2) << "a few good swipes";

  const Json bare = WithoutAnswers(steps);
  ASSERT_LT(bare.size(), steps.size());
  const auto caught = Play(bare, level, 2400);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Named(caught, "Fail").size(), 1u) << "the route alone scores";
  EXPECT_TRUE(Named(caught, "Touchdown").empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, WinningScript, ::testing::Values(1, 2, 3));

// ---------------------------------------------------------------------------------------------
// The chasers play by the tuning file's easy preset (the difficulty curve is on); the authored
// values count only with the curve off.

TEST_F(ChaseScriptPlayThrough, TheFilesEasyPresetRulesTheChaseAndTheAuthoredValuesOnlyWithTheCurveOff) {
  Json steps = DrawAndRun(Json::array({{0, 10}, {0, 20}}), 2);
  steps.push_back({{"wait", 4.0}});
  const auto chase = [&](const std::function<void(Json&)>& edit) {
    Json tuning = Json::parse(content::EmbeddedLevelJson());
    edit(tuning);
    const std::filesystem::path file = folder.Write("level.json", tuning.dump());
    run = play_tests::RunEndzone({"--headless", "--events", "--seed", std::to_string(kSeed), "--level", "2", "--prefs",
                                  (folder.Path() / "prefs" / std::to_string(++plays)).string(), "--frames", "900",
                                  "--script", folder.Write("script.json", Json{{"steps", steps}}.dump()).string(),
                                  "--content", file.string()},
                                 folder);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  };
  const std::string asShipped = chase([](Json&) {});
  const auto fast = [](Json& values) { values["runSpeed"] = 25; };
  EXPECT_NE(chase([&](Json& t) { fast(t["chase"]["presets"]["easy"]); }), asShipped) << "the easy preset is not read";
  EXPECT_EQ(chase([&](Json& t) { fast(t["chase"]["authored"]); }), asShipped) << "the curve left an authored value";
  EXPECT_NE(chase([&](Json& t) {
              t["chase"]["OnDifficultyCurve"] = false;
              fast(t["chase"]["authored"]);
            }),
            asShipped)
      << "with the curve off the authored values are not played";
  EXPECT_EQ(chase([&](Json& t) { fast(t["chase"]["presets"]["normal"]); }), asShipped) << "nothing plays the normal preset";
}

// ---------------------------------------------------------------------------------------------
// A ball on the way.

struct BallRun {
  Json ball;           // its "BallPlaced" event
  double fromChaser;   // how far it lies from its chaser, on the ground
  double approach[2];  // where the route comes in from: 6 units beyond the ball, away from him
};

/// The ball of level 3 that can be reached with the least time in its chaser's sight: of those
/// lying on his near side early on the field, the one farthest from him, run at straight from
/// beyond it. Balls are laid beside the chasers, so any way to one passes through a sight.
BallRun ChooseBall(const std::vector<Json>& start, std::size_t rosterSize) {
  std::vector<Json> balls, chasers(rosterSize);
  for (const Json& e : start) {
    if (e["event"] == "BallPlaced") balls.push_back(e);
    if (e["event"] == "ChaserPlaced" && e["id"].get<std::size_t>() < rosterSize) chasers[e["id"].get<std::size_t>()] = e;
  }
  BallRun best{nullptr, 0.0, {0.0, 0.0}};
  for (std::size_t n = 0; n < balls.size() && n < chasers.size() && !chasers[n].is_null(); ++n) {
    const double bx = balls[n]["x"].get<double>(), bz = balls[n]["z"].get<double>();
    const double dx = bx - chasers[n]["x"].get<double>(), dz = bz - chasers[n]["z"].get<double>();
    const double d = std::hypot(dx, dz);
    if (d < 1e-3 || dz / d > -0.3 || bz > 30.0) continue;  // behind him, or deep in the field
    const double ax = bx + 6.0 * dx / d, az = bz + 6.0 * dz / d;
    if (std::abs(ax) > 17.0 || az < -4.0 || d <= best.fromChaser) continue;
    best = {balls[n], d, {ax, az}};
  }
  return best;
}

TEST_F(ChaseScriptPlayThrough, ARouteThroughABallCollectsIt) {
  constexpr int kLevel = 3;
  // The balls and chasers lie where the seed puts them; a first short run reads where that is.
  const auto start = Play(Json::array({{{"wait", 0.05}}}), kLevel, 3);
  ASSERT_EQ(run.status, 0) << run.err;
  const BallRun chosen = ChooseBall(start, Roster(kLevel).size());
  ASSERT_FALSE(chosen.ball.is_null()) << "no ball on the near side of its chaser";
  ASSERT_GE(chosen.fromChaser, 1.5) << "a ball that close to its chaser cannot be taken before he strikes";

  // In from beyond the ball, through it, and on; bursting from the start.
  Json steps = DrawAndRun(Json::array({{chosen.approach[0], chosen.approach[1]}, {chosen.ball["x"], chosen.ball["z"]}}), kLevel);
  steps.push_back({{"swipe", "down"}});
  steps.push_back({{"waitFor", "BallCollected"}, {"timeout", 5}});
  steps.push_back({{"wait", 0.3}});
  const auto events = Play(steps, kLevel, 900);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(First(events, "BallPlaced"), First(start, "BallPlaced")) << "the same seed lays the same balls";
  const auto collected = Named(events, "BallCollected");
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected[0]["count"], 1);
  EXPECT_LT(IndexOf(events, First(events, "RunStart")), IndexOf(events, collected[0]));
  EXPECT_TRUE(Named(events, "Fail").empty() || IndexOf(events, collected[0]) < IndexOf(events, First(events, "Fail")));
}

// ---------------------------------------------------------------------------------------------
// The fall after a catch, watched in-process on the real scene.

/// One catch: the level, a straight route `x` off the middle bending by `bend` every 20 units up
/// the field, and the seed of the run.
struct Catch {
  int level;
  float x;
  float bend;
  std::uint64_t seed;
};

void PrintTo(const Catch& c, std::ostream* out) {
  *out << "level " << c.level << ", x " << c.x << ", bend " << c.bend << ", seed " << c.seed;
}

constexpr float kTurfSinkAllowed = 0.02f;     // how far gear, and at rest anything of him, may be in the turf, world units
constexpr float kLandingPressAllowed = 0.1f;   // how far a limb may press in for the step it lands on, world units
constexpr int kRestFrames = 180;           // three seconds

class CaughtRunnersFall : public testing_support::LevelFixture, public ::testing::WithParamInterface<Catch> {
 protected:
  CaughtRunnersFall() : LevelFixture(GetParam().level, GetParam().seed) { StepFrames(2); }  // the chasers are placed

  std::vector<engine::Rigidbody*> Bodies() const { return testing_support::RunnerBodies(*controls); }

  /// Runs the catch's route until a chaser catches the runner. Level 1 shows its route tutorial
  /// first and freezes the run for its action tutorial until a touch: a tap every half second
  /// answers it (and bursts him on).
  void RunIntoTheChasers() {
    const Catch c = GetParam();
    if (c.level == 1) {
      Tap({195.0f, 300.0f});
      StepFrames(20);
    }
    const engine::Vec3 from = *content::FindScriptTarget(scene(), "runner");
    const float end = content::FindScriptTarget(scene(), "touchdown")->z;
    std::vector<engine::Vec2> route;
    for (float z = from.z; z < end; z += 1.5f) route.push_back({c.x + c.bend * (z - from.z) / 20.0f, z});
    Stroke(route);
    for (int f = 0; f < 1500 && Events("Fail").empty(); ++f) {
      StepFrames(1);
      if (c.level == 1 && f % 30 == 29 && Events("Fail").empty()) Tap({195.0f, 700.0f});
    }
  }

  PlayerControls* controls = nullptr;
};

TEST_P(CaughtRunnersFall, ThrowsHimAwayFromTheChaserShedsHisGearAndComesToRestOnTheTurfWithinThreeSeconds) {
  controls = scene().FindObjectOfType<PlayerControls>();
  ASSERT_NE(controls, nullptr);
  // The body's contacts are judged from the middle of his capsule, so a tackle at the chest
  // throws him backwards rather than down into the turf.
  const engine::GameObject* collider = scene().Find("BodyCollider");
  ASSERT_NE(collider, nullptr);
  const auto* capsule = collider->GetComponent<engine::CapsuleCollider>();
  const float feet = collider->transform().Parent()->Position().y;
  EXPECT_NEAR(collider->transform().Position().y - feet, capsule->height / 2.0f, 1e-4f);
  EXPECT_EQ(capsule->center, engine::Vec3(0.0f));

  std::vector<engine::Ref<engine::Transform>> wornOn;  // the bone each piece of gear sits on
  for (const auto& piece : controls->PlayerClothParts) wornOn.emplace_back(piece->transform().Parent());

  RunIntoTheChasers();
  ASSERT_EQ(Events("Fail").size(), 1u);
  EXPECT_EQ(Events("Fail")[0]["byBoss"], false);
  LevelManager::Instance()->CancelInvoke("Restart");  // watch the fall past the reload

  const engine::Vec3 caughtAt = controls->Pelvis->transform().Position();
  engine::Vec3 chaser(std::numeric_limits<float>::max());
  for (const engine::Ref<AiBrain>& brain : AiData::Instance()->aiBrains) {
    const engine::Vec3 p = brain->transform().Position();
    if (glm::distance(p, caughtAt) < glm::distance(chaser, caughtAt)) chaser = p;
  }
  std::vector<engine::Quat> turnAtCatch;
  for (const auto& piece : controls->PlayerClothParts) turnAtCatch.push_back(piece->transform().Rotation());

  // Thrown gear never clips into the turf, not even while it tumbles; a limb landing hard may
  // press in a little for a step; at rest nothing of him is more than a hair in.
  // A piece may come to rest turned as it was worn: the most it turned shows the tumble.
  std::vector<float> mostTurned(turnAtCatch.size(), 0.0f);
  const float turf = content::FieldSurfaceY();
  for (int f = 0; f < kRestFrames; ++f) {
    StepFrames(1);
    for (std::size_t i = 0; i < turnAtCatch.size(); ++i) {
      const float turned = engine::AngleBetween(controls->PlayerClothParts[i]->transform().Rotation(), turnAtCatch[i]);
      mostTurned[i] = std::max(mostTurned[i], turned);
    }
    for (engine::Rigidbody* body : Bodies()) {
      const float allowed = body->gameObject().CompareTag("Cloth") ? kTurfSinkAllowed : kLandingPressAllowed;
      ASSERT_GT(testing_support::LowestPoint(*body), turf - allowed) << body->gameObject().name << " is in the turf, frame " << f;
    }
  }
  for (engine::Rigidbody* body : Bodies()) {
    EXPECT_GT(testing_support::LowestPoint(*body), turf - kTurfSinkAllowed) << body->gameObject().name << " rests in the turf";
  }
  const engine::Vec3 thrown = controls->Pelvis->transform().Position() - caughtAt;
  EXPECT_GT(glm::dot(engine::Vec2(thrown.x, thrown.z), engine::Vec2(caughtAt.x - chaser.x, caughtAt.z - chaser.z)), 0.0f)
      << "thrown away from the chaser";
  EXPECT_LT(glm::distance(controls->Pelvis->transform().Position(), caughtAt), 6.0f) << "thrown, not flung off the field";
  EXPECT_LT(controls->Pelvis->transform().Position().y, turf + 0.5f) << "lying down";
  for (std::size_t i = 0; i < wornOn.size(); ++i) {
    const engine::Transform& piece = controls->PlayerClothParts[i]->transform();
    ASSERT_TRUE(wornOn[i]);
    EXPECT_NE(piece.Parent(), wornOn[i].Get()) << piece.gameObject().name << " is still worn";
    EXPECT_GT(glm::distance(piece.Position(), wornOn[i]->Position()), 0.5f) << piece.gameObject().name << " stayed on";
    EXPECT_GT(mostTurned[i], 20.0f) << piece.gameObject().name << " never tumbled";
  }
  // At rest: every limb, the head and every piece of gear.
  for (engine::Rigidbody* body : Bodies()) {
    EXPECT_LT(glm::length(body->Velocity()), 0.1f) << body->gameObject().name << " still moves";
    EXPECT_LT(glm::length(body->AngularVelocity()), 0.5f) << body->gameObject().name << " still turns";
  }
}

// Routes up the middle and off it, straight and bending, on every level and several seeds:
// each throw lands differently (a stride or a swipe earlier, a chaser's jump or his tackle).
INSTANTIATE_TEST_SUITE_P(Catches, CaughtRunnersFall,
                         ::testing::Values(Catch{2, 0.05f, 0.0f, 7}, Catch{2, -0.4f, 0.5f, 22}, Catch{2, 1.0f, -1.0f, 25},
                                           Catch{2, 1.5f, -1.5f, 11}, Catch{1, -0.3f, 0.0f, 23}, Catch{1, 0.8f, -0.8f, 24},
                                           Catch{1, -1.2f, 1.0f, 26}, Catch{3, 0.0f, 0.0f, 7}, Catch{3, 0.6f, 0.0f, 5},
                                           Catch{3, -1.0f, 1.0f, 9}));

}  // namespace
