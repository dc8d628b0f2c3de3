// route_odds: how often a route drawn without thought scores, level by level.
//
// Each attempt plays the real level scene headless at 60 frames a second. A seeded route is drawn
// from the runner into the far zone: one bend per 10 units of field, each a seeded step of up to
// 8 units sideways from the last (kept on the field), the way a player's finger wanders up the
// screen. The runner runs it with no swipe at all (on level 1 the touch that hides the run's
// tutorial is a swipe up, a jump, early on the near half, before any chaser can reach him). The
// report prints, per level, how many attempts scored and how many were caught, and what the
// chase looked like: how long a chaser that saw the runner ran after him before asking for his
// attack (the attack itself follows a quarter second of real time later), and how many attacks
// came at once on sight.
//
// The default of 120 attempts a level (about 15 s in all) is enough to tell a one-in-forty share
// from none, which 40 attempts often cannot.
//
//   route_odds [--attempts N] [--levels 1,2,3] [--content FILE] [--seed-base S] [--verbose]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/HeadlessLevel.h"
#include "content/LevelScene.h"
#include "content/ScriptTargets.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "engine/platform/EventBus.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RandomGenerator.h"

namespace {

constexpr float kBendEvery = 10.0f;      // world units of field between two bends of a route
constexpr float kMostSideStep = 8.0f;    // how far a bend lies sideways from the one before
constexpr float kMostSideways = 16.0f;   // bends stay this close to the centre line
constexpr float kStrokeStep = 1.5f;      // world units between two finger samples
constexpr float kRunSeconds = 40.0f;     // an attempt that neither scores nor fails stops here
constexpr double kWindUpSeconds = 0.25;  // real seconds from an attack's request to the attack
constexpr double kLungeSeconds = 1.5;    // real seconds a lunge can still catch him

struct Options : tools::ToolOptions {
  Options() { attempts = 120; }
  std::vector<int> levels{1, 2, 3};
};

enum class Result { Scored, Caught, Stopped };

/// What one attempt gave.
struct Outcome {
  Result result = Result::Stopped;
  std::vector<double> chaseSeconds;  // per attack: real seconds from the sighting to the request
  int attacks = 0;
  int caughtByAttack = 0;  // caught within kLungeSeconds of an attack's start
};

using Game = tools::HeadlessLevel;

/// The seeded wandering route from `from` into the zone at `to`, sampled every kStrokeStep.
std::vector<engine::Vec2> WanderingRoute(engine::Vec2 from, engine::Vec2 to, std::uint64_t seed) {
  engine::RandomGenerator choice(seed);
  std::vector<engine::Vec2> bends{from};
  float x = from.x;
  for (float z = from.y + kBendEvery; z < to.y - kBendEvery / 2.0f; z += kBendEvery) {
    x = std::clamp(x + choice.Range(-kMostSideStep, kMostSideStep), -kMostSideways, kMostSideways);
    bends.push_back({x, z});
  }
  bends.push_back(to);
  std::vector<engine::Vec2> samples;
  for (std::size_t i = 0; i + 1 < bends.size(); ++i) {
    const engine::Vec2 a = bends[i], b = bends[i + 1];
    const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / kStrokeStep));
    for (int s = 0; s < steps; ++s) samples.push_back(a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)));
  }
  samples.push_back(to);
  return samples;
}

Outcome Play(int level, std::uint64_t seed, const std::optional<std::string>& tuning, bool verbose) {
  Outcome outcome;
  Game game(level, seed, tuning);
  const engine::Vec3 runner = *content::FindScriptTarget(game.Scene(), "runner");
  const engine::Vec3 touchdown = *content::FindScriptTarget(game.Scene(), "touchdown");
  for (int i = 0; i < 24; ++i) game.Step();
  if (level == 1) {  // the route tutorial goes at the first touch
    game.Tap({195.0f, 300.0f});
    for (int i = 0; i < 18; ++i) game.Step();
  }
  game.Stroke(WanderingRoute({runner.x, runner.z + 1.0f}, {touchdown.x, touchdown.z}, seed * 7919u + 17u));
  if (!game.StepUntilAny({"RunStart"}, 5.0f)) return outcome;
  if (level == 1 && game.StepUntil("Tutorial", 2.0f, "name", "Action")) game.SwipeUp();
  game.StepUntilAny({"Touchdown", "Fail", "PathEnd"}, kRunSeconds);

  std::map<int, double> seenAt;  // chaser id -> real time of his latest sighting
  double lastAttack = -1e9;
  for (const Game::Event& e : game.events) {
    if (e.name == "Touchdown") outcome.result = Result::Scored;
    if (e.name == "Fail") {
      outcome.result = Result::Caught;
      outcome.caughtByAttack = e.realtime - lastAttack < kLungeSeconds;
    }
    if (e.name == "ChaserSees" && e.fields["on"] == true) seenAt[e.fields["id"].get<int>()] = e.realtime;
    if (e.name == "ChaserAttack") {
      ++outcome.attacks;
      lastAttack = e.realtime;
      const auto seen = seenAt.find(e.fields["id"].get<int>());
      if (seen != seenAt.end()) outcome.chaseSeconds.push_back(e.realtime - kWindUpSeconds - seen->second);
    }
  }
  if (verbose) {
    std::printf("  level %d seed %3llu: %-7s %d attacks, chase before the request:", level, static_cast<unsigned long long>(seed),
                outcome.result == Result::Scored ? "scored" : outcome.result == Result::Caught ? "caught" : "stopped",
                outcome.attacks);
    for (double s : outcome.chaseSeconds) std::printf(" %.2f", s);
    std::printf("\n");
  }
  return outcome;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    const bool hasValue = i + 1 < argc;
    const tools::FlagRead shared = tools::ReadSharedFlag(argc, argv, i, options);
    if (shared == tools::FlagRead::Bad) return std::nullopt;
    if (shared == tools::FlagRead::Taken) continue;
    if (flag == "--levels" && hasValue) {
      options.levels.clear();
      std::stringstream list(argv[++i]);
      for (std::string item; std::getline(list, item, ',');) {
        const int level = std::atoi(item.c_str());
        if (level < 1 || level > 3) return std::nullopt;
        options.levels.push_back(level);
      }
      if (options.levels.empty()) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> parsed = ParseOptions(argc, argv);
  if (!parsed) {
    std::fprintf(stderr, "usage: route_odds [--attempts N] [--levels 1,2,3] [--content FILE] [--seed-base S] [--verbose]\n");
    return 2;
  }
  const Options& options = *parsed;
  std::optional<std::string> tuning;
  if (!tools::ReadTuning(options, "route_odds", tuning)) return 2;

  std::printf("Wandering routes without swipes, %d seeded attempts per level\n\n", options.attempts);
  std::printf("| level | scored | caught | stopped | attacks | caught by one | chase before the request, real s (median) | on sight (< 0.1 s) |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (const int level : options.levels) {
    int scored = 0, caught = 0, stopped = 0, attacks = 0, byAttack = 0, onSight = 0;
    std::vector<double> chases;
    for (int i = 0; i < options.attempts; ++i) {
      const Outcome outcome = Play(level, options.seedBase + static_cast<std::uint64_t>(i), tuning, options.verbose);
      scored += outcome.result == Result::Scored;
      caught += outcome.result == Result::Caught;
      stopped += outcome.result == Result::Stopped;
      attacks += outcome.attacks;
      byAttack += outcome.caughtByAttack;
      for (double s : outcome.chaseSeconds) {
        chases.push_back(s);
        onSight += s < 0.1;
      }
    }
    std::sort(chases.begin(), chases.end());
    const double median = chases.empty() ? 0.0 : chases[chases.size() / 2];
    std::printf("| %d | %d of %d | %d | %d | %d | %d | %.2f | %d |\n", level, scored, options.attempts, caught, stopped, attacks,
                byAttack, median, onSight);
  }
  return 0;
}
