// The chase's simulation frame on the real level scene of level 3 (twelve chasers), headless,
// each frame timed whole and split into logic, physics, animation and cameras. The runner takes
// a route straight up the middle of the field. Two cases, each over many seeded runs (the seed
// scatters the chasers and draws their attacks):
// - "everyone chasing": as the run starts, every chaser finds the runner as his sight would, so
//   all twelve chase him at once, close in, and lunge as he comes within range (their sight
//   spheres keep the level's size: one he leaves after it has had him loses him, as in play).
//   The frames from the run's start to the catch are the measured window; this is the heaviest
//   chase the level can have;
// - "as tuned": the level's own sight ranges; the chasers join as he runs into their sight.
// The frame that performs the reload after the catch is timed too. Goals: the frame at most 1 ms
// at the 99th percentile; the reload and the new scene's first frame together within 16.7 ms.
//
//   chase_bench [runs]      (seeded runs per case; 30 by default)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/SimFrameTiming.h"
#include "content/ScriptTargets.h"
#include "game/ai/AiData.h"
#include "game/ai/AiFieldOfView.h"
#include "game/ai/AiFollow.h"
#include "game/camera/CameraEvents.h"

namespace {

using sim_bench::FrameCost;

constexpr int kLevel = 3;
constexpr int kRunFrames = 60 * 30;         // a run that neither scores nor is caught in 30 s stops

struct ChaseFrames {
  std::vector<FrameCost> all;
  std::vector<FrameCost> allSeeingTwoLunging;  // every chaser sees him and two or more lunge
  std::vector<FrameCost> reloads;              // the frame that performs the reload after a catch
  std::vector<FrameCost> afterReload;          // the first frame of the new scene
  int caught = 0, scored = 0, mostSeeing = 0, mostLunging = 0;
};

struct Watch {
  int seeing = 0, lunging = 0;
};
Watch WatchChasers() {
  Watch watch;
  for (const engine::Ref<AiBrain>& brain : AiData::Instance()->aiBrains) {
    if (!brain) continue;
    if (const AiFieldOfView* sight = brain->GetComponent<AiFieldOfView>(); sight && sight->CanSeePlayer()) ++watch.seeing;
    if (brain->myFollow && brain->myFollow->IsLunging()) ++watch.lunging;
  }
  return watch;
}

/// What a chaser's sight does on finding the runner (the camera frames him, the chase, the look-
/// ahead choice and the range check of his attack), for every chaser at once, each with the sight
/// sphere the level gives it.
void EveryoneSeesTheRunner() {
  for (const engine::Ref<AiBrain>& brain : AiData::Instance()->aiBrains) {
    AiFieldOfView* sight = brain ? brain->GetComponent<AiFieldOfView>() : nullptr;
    if (!sight || sight->CanSeePlayer()) continue;
    if (CameraEvents* camera = CameraEvents::Existing()) camera->AcceptTargetLookAt(&sight->transform());
    sight->SetCanSeePlayer(true);
    sight->ChooseAction();
  }
}

// Out of line so a profiler can count the measured frames alone
// (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] FrameCost MeasuredFrame(sim_bench::Level& level) { return level.Step(); }

/// One seeded run: the route up the middle, the run timed frame by frame until it ends, then the
/// reload that follows a catch.
void Run(unsigned seed, bool everyoneChasing, ChaseFrames& out) {
  sim_bench::Level level(kLevel, seed);
  level.StepFrames(30);  // the chasers placed, the path camera settled
  const engine::Vec3 from = *content::FindScriptTarget(level.scene(), "runner");
  const engine::Vec3 zone = *content::FindScriptTarget(level.scene(), "touchdown");
  std::vector<engine::Vec2> route;
  for (float z = from.z; z < zone.z; z += 1.0f) route.push_back({from.x, z});
  route.push_back({from.x, zone.z});
  level.Stroke(route);
  if (!level.StepUntil("RunStart", 60 * 5)) {
    std::fprintf(stderr, "chase_bench: the route up the middle was not run (seed %u)\n", seed);
    std::exit(1);
  }
  if (everyoneChasing) EveryoneSeesTheRunner();
  const auto ended = [&] { return level.Count("Fail") + level.Count("Touchdown") > 0; };
  for (int f = 0; f < kRunFrames && !ended(); ++f) {
    const FrameCost cost = MeasuredFrame(level);
    const Watch watch = WatchChasers();
    out.all.push_back(cost);
    out.mostSeeing = std::max(out.mostSeeing, watch.seeing);
    out.mostLunging = std::max(out.mostLunging, watch.lunging);
    if (watch.seeing == static_cast<int>(AiData::Instance()->aiBrains.size()) && watch.lunging >= 2) {
      out.allSeeingTwoLunging.push_back(cost);
    }
  }
  if (level.Count("Touchdown") > 0) {
    ++out.scored;
    return;
  }
  if (level.Count("Fail") == 0) return;
  ++out.caught;
  // The game reloads the scene a while after the catch, in the frame that tells "Restart".
  for (int f = 0; f < 60 * 10; ++f) {
    const std::size_t before = level.Count("Restart");
    const FrameCost cost = level.Step();
    if (level.Count("Restart") > before) {
      out.reloads.push_back(cost);
      out.afterReload.push_back(level.Step());
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  bool met = true;
  for (const bool everyone : {true, false}) {
    ChaseFrames frames;
    for (int run = 0; run < runs; ++run) Run(static_cast<unsigned>(1000 + run), everyone, frames);
    const char* name = everyone ? "everyone chasing" : "as tuned";
    std::printf("== level %d, route up the middle, %s: %d runs, %d caught, %d scored; at most %d seeing, %d lunging\n",
                kLevel, name, runs, frames.caught, frames.scored, frames.mostSeeing, frames.mostLunging);
    met &= sim_bench::PrintFrames("the run's frames, start to catch", frames.all, 1.0);
    sim_bench::PrintStages(frames.all);
    if (everyone) {
      met &= sim_bench::PrintFrames("of them, all twelve seeing and two or more lunging", frames.allSeeingTwoLunging, 1.0);
    }
    sim_bench::PrintReloads("the reload after the catch", frames.reloads, frames.afterReload);
  }
  std::printf("%s\n", met ? "all frame goals met" : "a frame goal was missed");
  return 0;
}
