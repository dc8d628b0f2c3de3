// The final hit's simulation frames on the real level scene of level 3, headless, each frame timed
// whole and split into logic, physics, animation and cameras:
// - the flight: from the shot's impact until the boss is found at rest over the multiplier tiles
//   (the boss a free ragdoll with his clothing thrown off, the ball dropping, the runner standing
//   animated with his ragdoll's bodies kinematic, one downward ray per body part a frame against
//   the 70 tiles, at time scale 1.5), after a touchdown with no ball collected (hit force 60)
//   and with seven (564, the longest flight);
// - the reloads that end the attempt: after the win (the chosen tile's blink, then the reload)
//   and after a missed tap (the boss's tackle, the runner thrown as a ragdoll, then the reload).
// The chasers stand blind on the left sideline (as the level play-throughs set them), so every
// route up the middle scores; they are let go at the touchdown in any case and only watch.
// Goals: the flight's frame at most 1 ms at the 99th percentile, a reload and the new scene's first
// frame together within 16.7 ms.
//
//   final_hit_bench [runs]      (seeded attempts per case; 10 by default)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/SimFrameTiming.h"
#include "content/ScriptTargets.h"
#include "engine/physics/Rigidbody.h"
#include "game/finalhit/AiBoss.h"
#include "game/finalhit/BallScaler.h"

namespace {

using sim_bench::FrameCost;

constexpr int kLevel = 3;

struct Bodies {
  int dynamic = 0, kinematic = 0;
};
Bodies CountBodies(engine::Scene& scene) {
  Bodies count;
  for (const engine::Rigidbody* body : scene.FindObjectsOfType<engine::Rigidbody>()) {
    ++(body->isKinematic ? count.kinematic : count.dynamic);
  }
  return count;
}

struct Attempt {
  std::vector<FrameCost> flight;
  std::vector<FrameCost> reloads;
  std::vector<FrameCost> afterReload;
  Bodies inFlight;
  int rays = 0;
};

void Fail(const char* what, unsigned seed) {
  std::fprintf(stderr, "final_hit_bench: %s (seed %u)\n", what, seed);
  std::exit(1);
}

// Out of line so a profiler can count the flight's frames alone
// (valgrind --tool=callgrind --toggle-collect='*FlightFrame*').
[[gnu::noinline]] FrameCost FlightFrame(sim_bench::Level& level) { return level.Step(); }

/// Times the frame in which the game reloads the scene (it tells "Restart" then) and the next.
void TimeTheReload(sim_bench::Level& level, Attempt& out, unsigned seed) {
  for (int f = 0; f < 60 * 20; ++f) {
    const std::size_t before = level.Count("Restart");
    const FrameCost cost = level.Step();
    if (level.Count("Restart") > before) {
      out.reloads.push_back(cost);
      out.afterReload.push_back(level.Step());
      return;
    }
  }
  Fail("no reload", seed);
}

/// One attempt: the route up the middle into the touchdown with `balls` collected, then the tap
/// (or none) and what follows until the reload.
void Play(const nlohmann::json& tuning, unsigned seed, int balls, bool tap, Attempt& out) {
  sim_bench::Level level(kLevel, seed, &tuning);
  level.StepFrames(30);
  level.StrokeStraightToTheZone();
  if (!level.StepUntil("RunStart", 60 * 5)) Fail("the route was not run", seed);
  for (int b = 0; b < balls; ++b) BallScaler::Instance()->ScaleUp();  // as if collected on the way
  if (!level.StepUntil("FinalHitWindow", 60 * 40)) Fail("no touchdown", seed);
  if (!tap) {
    if (!level.StepUntil("Fail", 60 * 10)) Fail("the boss did not tackle", seed);
    TimeTheReload(level, out, seed);
    return;
  }
  level.Tap();
  if (!level.StepUntil("BossHit", 60 * 5)) Fail("the shot did not land", seed);
  out.inFlight = CountBodies(level.scene());
  out.rays = static_cast<int>(AiBoss::Instance()->bodyParts.size());
  for (int f = 0; f < 60 * 20 && level.Count("BossRest") == 0; ++f) out.flight.push_back(FlightFrame(level));
  if (level.Count("BossRest") == 0) Fail("the boss did not come to rest", seed);
  TimeTheReload(level, out, seed);
}


}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const nlohmann::json tuning = testing_support::ChasersOnTheSideline();
  bool met = true;
  std::vector<FrameCost> winReloads, winNext;
  for (const int balls : {0, 7}) {
    Attempt all;
    for (int run = 0; run < runs; ++run) {
      Attempt one;
      Play(tuning, static_cast<unsigned>(2000 + run), balls, true, one);
      all.flight.insert(all.flight.end(), one.flight.begin(), one.flight.end());
      all.reloads.insert(all.reloads.end(), one.reloads.begin(), one.reloads.end());
      all.afterReload.insert(all.afterReload.end(), one.afterReload.begin(), one.afterReload.end());
      all.inFlight = one.inFlight;
      all.rays = one.rays;
    }
    std::printf("== level %d, the boss's flight after the shot, %d balls collected (hit force %.0f): %d attempts\n",
                kLevel, balls, 60.0f * (1.0f + 1.2f * static_cast<float>(balls)), runs);
    std::printf("  in flight: %d dynamic bodies (the boss's parts and clothing, the ball), %d kinematic; %d rays a frame\n",
                all.inFlight.dynamic, all.inFlight.kinematic, all.rays);
    met &= sim_bench::PrintFrames("the flight's frames, impact to rest", all.flight, 1.0);
    sim_bench::PrintStages(all.flight);
    winReloads.insert(winReloads.end(), all.reloads.begin(), all.reloads.end());
    winNext.insert(winNext.end(), all.afterReload.begin(), all.afterReload.end());
  }
  sim_bench::PrintReloads("== the reload after the win", winReloads, winNext);
  Attempt missed;
  for (int run = 0; run < runs; ++run) Play(tuning, static_cast<unsigned>(3000 + run), 0, false, missed);
  sim_bench::PrintReloads("== the reload after a missed tap (the boss's tackle)", missed.reloads, missed.afterReload);
  std::printf("%s\n", met ? "all frame goals met" : "a frame goal was missed");
  return 0;
}
