// multiplier_report: where the boss comes to rest after the final hit, over many seeded attempts.
//
// Each attempt plays the real level scene headless at 60 frames a second: the chasers and the
// spare balls are taken off the field, the carried ball is grown by the asked number of balls, a
// straight route is drawn from the runner into the far zone at a seeded x, the runner runs it,
// and a tap comes a seeded moment into the tap window. The shot, the flight and the rest are the
// game's own. The report prints a table of the resting multiplier per ball count, so a change to
// the boss's mass or ragdoll can be judged by the spread it gives over the row; --verbose adds a
// line per attempt (distance, time to rest, how high he flew, how low any body part dipped).
//
//   multiplier_report [--attempts N] [--balls 0,3,7] [--content FILE] [--seed-base S] [--verbose]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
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
#include "game/ai/AiData.h"
#include "game/arena/CollectableBall.h"
#include "game/finalhit/AiBoss.h"
#include "game/finalhit/BallScaler.h"

namespace {

constexpr float kZoneHalfWidthUsed = 14.0f;  // routes enter the far zone within this much of its centre line
constexpr float kLatestTap = 1.5f;           // real seconds into the 1.65 s window

struct Options : tools::ToolOptions {
  std::vector<int> balls{0, 3, 7};
};

struct Outcome {
  int mult = 0;          // 0: no result (the attempt failed on the way)
  float restZ = 0.0f;    // the pelvis's distance along the row from where he stood, world units
  float seconds = 0.0f;  // game seconds from the hit to the rest
  std::string failure;
};

/// One seeded attempt's choices.
struct Attempt {
  int level = 1;
  float entryX = 0.0f;
  float tapDelay = 0.0f;
};

using Game = tools::HeadlessLevel;

Outcome Play(const Attempt& attempt, int balls, std::uint64_t seed, const std::optional<std::string>& tuning, bool verbose) {
  Outcome outcome;
  Game game(attempt.level, seed, tuning);
  if (AiData* chasers = AiData::Existing()) chasers->DisableOnTest();
  // The spare balls beside the chasers' places would grow the ball on the way: the attempt's
  // ball count is the one asked for.
  for (CollectableBall* spare : game.Scene().FindObjectsOfType<CollectableBall>()) spare->gameObject().SetActive(false);
  for (int i = 0; i < balls; ++i) BallScaler::Instance()->ScaleUp();

  const engine::Vec3 runner = *content::FindScriptTarget(game.Scene(), "runner");
  const engine::Vec3 touchdown = *content::FindScriptTarget(game.Scene(), "touchdown");
  std::vector<engine::Vec2> route;
  const int points = 40;
  for (int i = 0; i <= points; ++i) {
    const float t = static_cast<float>(i) / points;
    route.push_back({runner.x + (attempt.entryX - runner.x) * t, runner.z + 1.0f + (touchdown.z - runner.z - 1.0f) * t});
  }
  game.StepSeconds(0.4f);
  game.Stroke(route);
  if (!game.StepUntil("RunStart", 4.0f)) {
    outcome.failure = "the route was not run";
    return outcome;
  }
  // Level 1 freezes the run for its tutorial until a touch: a swipe up, a jump, leaves the run's
  // speed alone.
  if (attempt.level == 1) {
    if (!game.StepUntil("Tutorial", 2.0f, "name", "Action")) {
      outcome.failure = "no action tutorial on level 1";
      return outcome;
    }
    game.SwipeUp();
  }
  if (!game.StepUntil("FinalHitWindow", 30.0f, "open", true)) {
    outcome.failure = "no touchdown";
    return outcome;
  }
  game.StepSeconds(attempt.tapDelay);
  game.Tap();
  AiBoss& boss = *AiBoss::Existing();
  const float standingZ = boss.pelvis->transform().Position().z;
  const float standingY = boss.transform().Position().y;
  if (!game.StepUntil("BossHit", 3.0f)) {
    outcome.failure = "no hit";
    return outcome;
  }
  const double hitAt = game.GameTime();
  float highest = 0.0f;
  float lowest = 1e9f;  // the lowest centre of a body part, from the ground he stood on
  int framesBelow = 0;  // frames in which some part's centre lay below that ground
  for (int i = 0; i < 60 * 20 && !game.Has("BossRest"); ++i) {
    game.Step();
    highest = std::max(highest, boss.pelvis->transform().Position().y);
    for (const auto& part : boss.bodyParts) {
      const float y = part->transform().Position().y - standingY;
      lowest = std::min(lowest, y);
      if (y < 0.0f) ++framesBelow;
    }
  }
  const nlohmann::json* rest = game.Last("BossRest");
  if (!rest) {
    outcome.failure = "he never came to rest";
    return outcome;
  }
  outcome.mult = (*rest)["mult"].get<int>();
  outcome.restZ = boss.pelvis->transform().Position().z - standingZ;
  outcome.seconds = static_cast<float>(game.GameTime() - hitAt);
  if (verbose) {
    std::printf("  seed %3llu level %d x %6.2f tap %.2f s: x%-2d  %6.1f units  %5.2f game s  pelvis up to %.1f, "
                "lowest part %.3f (%d frames below the ground)\n",
                static_cast<unsigned long long>(seed), attempt.level, attempt.entryX, attempt.tapDelay, outcome.mult,
                outcome.restZ, outcome.seconds, highest, lowest, framesBelow);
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
    if (flag == "--balls" && hasValue) {
      options.balls.clear();
      std::stringstream list(argv[++i]);
      for (std::string item; std::getline(list, item, ',');) options.balls.push_back(std::atoi(item.c_str()));
      if (options.balls.empty()) return std::nullopt;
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
    std::fprintf(stderr, "usage: multiplier_report [--attempts N] [--balls 0,3,7] [--content FILE] [--seed-base S] [--verbose]\n");
    return 2;
  }
  const Options& options = *parsed;
  std::optional<std::string> tuning;
  if (!tools::ReadTuning(options, "multiplier_report", tuning)) return 2;

  // The same seeded choices for every ball count, so the columns differ by the ball alone.
  std::vector<Attempt> attempts;
  for (int i = 0; i < options.attempts; ++i) {
    engine::RandomGenerator choice(options.seedBase + static_cast<std::uint64_t>(i));
    Attempt attempt;
    attempt.level = 1 + i % 3;
    attempt.entryX = choice.Range(-kZoneHalfWidthUsed, kZoneHalfWidthUsed);
    attempt.tapDelay = choice.Range(0.0f, kLatestTap);
    attempts.push_back(attempt);
  }

  std::printf("Resting multiplier over %d seeded attempts (levels 1-3 in turn, route entry x and tap moment seeded)\n\n",
              options.attempts);
  std::printf("| balls | force | min | p25 | median | p75 | max | mean | distance (units, median) | game s to rest (median) | every attempt |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  int failures = 0;
  for (const int balls : options.balls) {
    if (options.verbose) std::printf("%d balls:\n", balls);
    std::vector<int> mults;
    std::vector<float> distances, seconds;
    for (int i = 0; i < options.attempts; ++i) {
      const Outcome outcome = Play(attempts[static_cast<std::size_t>(i)], balls, options.seedBase + static_cast<std::uint64_t>(i), tuning,
                                   options.verbose);
      if (outcome.mult == 0) {
        std::fprintf(stderr, "balls %d, attempt %d: %s\n", balls, i, outcome.failure.c_str());
        ++failures;
        continue;
      }
      mults.push_back(outcome.mult);
      distances.push_back(outcome.restZ);
      seconds.push_back(outcome.seconds);
    }
    if (mults.empty()) continue;
    std::vector<int> sorted = mults;
    std::sort(sorted.begin(), sorted.end());
    std::sort(distances.begin(), distances.end());
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](float share) { return sorted[static_cast<std::size_t>(share * static_cast<float>(sorted.size() - 1) + 0.5f)]; };
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    std::map<int, int> histogram;
    for (int mult : sorted) ++histogram[mult];
    std::string every;
    // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) on the one long sum of strings.
    for (const auto& [mult, count] : histogram) {
      every.append("x").append(std::to_string(mult));
      if (count > 1) every.append("(").append(std::to_string(count)).append(")");
      every.append(" ");
    }
    const float scale = 1.0f + BallScaler::scaleChangeAmount * static_cast<float>(std::min(balls, 7));
    std::printf("| %d | %.0f | x%d | x%d | x%d | x%d | x%d | %.1f | %.1f | %.2f | %s|\n", balls, scale * BallScaler::kForcePerScale,
                sorted.front(), at(0.25f), at(0.5f), at(0.75f), sorted.back(), mean, distances[distances.size() / 2],
                seconds[seconds.size() / 2], every.c_str());
  }
  return failures == 0 ? 0 : 1;
}
