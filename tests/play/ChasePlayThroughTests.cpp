// The chase on the real level scene: a route straight at a chaser is caught and the runner falls
// as a ragdoll; on every level no way up the field stays out of every chaser's sight, and a
// chaser who sees the runner runs after him before he strikes. The routes are planned from where
// the chasers stand and how far they see, so they hold whatever the roster's layout.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "content/ScriptTargets.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/AiData.h"
#include "game/ai/AiFieldOfView.h"
#include "game/ai/AiFollow.h"
#include "game/core/LevelManager.h"
#include "game/core/PhaseSwitcher.h"
#include "game/path/UIManager.h"
#include "game/player/PlayerControls.h"
#include "support/LevelFixture.h"

using engine::Vec2;
using engine::Vec3;

namespace {

class ChasePlayThrough : public testing_support::LevelFixture {
 protected:
  explicit ChasePlayThrough(int level) : LevelFixture(level) { StepFrames(2); }  // the chasers are placed

  struct Chaser {
    Vec2 at;            // on the ground plane (x, z)
    float sight = 0.0f;  // his sight sphere's radius
  };
  /// Where the level's chasers stand and how far they see.
  std::vector<Chaser> Chasers() const {
    std::vector<Chaser> chasers;
    for (const engine::Ref<AiBrain>& brain : AiData::Instance()->aiBrains) {
      const Vec3 p = brain->transform().Position();
      chasers.push_back({{p.x, p.z}, brain->GetComponent<AiFieldOfView>()->SightRange});
    }
    return chasers;
  }
  Vec3 Touchdown() { return *content::FindScriptTarget(scene(), "touchdown"); }
  Vec3 Runner() { return *content::FindScriptTarget(scene(), "runner"); }

  /// How far (x, z) lies outside the sight of the chaser who sees nearest to it (negative: seen).
  static float Clearance(const std::vector<Chaser>& chasers, Vec2 at) {
    float nearest = std::numeric_limits<float>::max();
    for (const Chaser& chaser : chasers) nearest = std::min(nearest, glm::distance(chaser.at, at) - chaser.sight);
    return nearest;
  }

  struct PlannedRoute {
    std::vector<Vec2> points;
    float clearance = 0.0f;  // outside the sight it passes closest to
  };
  /// The route from the runner up the field that keeps the most room outside every chaser's
  /// sight: rows 2 units apart, at most 2 units across from one row to the next, then on into
  /// the zone.
  PlannedRoute PlanAround(const std::vector<Chaser>& chasers) {
    constexpr float kRow = 2.0f;
    constexpr int kHalfWidth = 16;  // lanes from -16 to 16, clear of the sidelines
    constexpr int kLanes = 2 * kHalfWidth + 1;
    const Vec3 from = Runner();
    const Vec3 zone = Touchdown();
    const int rows = static_cast<int>((zone.z - 9.0f - from.z) / kRow) + 1;  // up to the zone's front
    // best[r][lane]: the most room any route to that lane of row r keeps; came[r][lane]: its lane before.
    std::vector<std::vector<float>> best(rows, std::vector<float>(kLanes, -1.0f));
    std::vector<std::vector<int>> came(rows, std::vector<int>(kLanes, -1));
    const auto at = [&](int row, int lane) { return Vec2(static_cast<float>(lane - kHalfWidth), from.z + kRow * row); };
    constexpr float kUnreached = -std::numeric_limits<float>::max();
    for (auto& row : best) std::fill(row.begin(), row.end(), kUnreached);
    best[0][kHalfWidth] = Clearance(chasers, at(0, kHalfWidth));
    for (int r = 1; r < rows; ++r) {
      for (int lane = 0; lane < kLanes; ++lane) {
        for (int before = std::max(0, lane - 2); before <= std::min(kLanes - 1, lane + 2); ++before) {
          if (best[r - 1][before] == kUnreached) continue;
          const float room = std::min(best[r - 1][before], Clearance(chasers, at(r, lane)));
          if (room > best[r][lane]) {
            best[r][lane] = room;
            came[r][lane] = before;
          }
        }
      }
    }
    int lane = static_cast<int>(std::max_element(best[rows - 1].begin(), best[rows - 1].end()) - best[rows - 1].begin());
    PlannedRoute route;
    route.clearance = best[rows - 1][lane];
    for (int r = rows - 1; r >= 0; --r) {
      route.points.insert(route.points.begin(), at(r, lane));
      lane = came[r][lane];
    }
    route.points.push_back({route.points.back().x, zone.z});
    return route;
  }

  /// Draws `route`, dismisses level 1's tutorial of the run with a jump, and steps until the run
  /// ends in a touchdown or a catch (at most `seconds`), calling `eachFrame` after every frame.
  void Run(const std::vector<Vec2>& route, float seconds = 20.0f, const std::function<void()>& eachFrame = {}) {
    Stroke(route);
    ASSERT_EQ(Events("RouteAccepted").size(), 1u);
    for (int f = 0; f < static_cast<int>(seconds / kFrame) && Events("Touchdown").empty() && Events("Fail").empty(); ++f) {
      if (LevelManager::Instance()->ActionTutorial->ActiveSelf()) {
        const Vec2 centre{195.0f, 422.0f};
        StepFrames(1, {Finger(engine::TouchPhase::Began, centre)});
        StepFrames(1, {Finger(engine::TouchPhase::Ended, centre + Vec2(0.0f, 160.0f))});
      }
      StepFrames(1);
      if (eachFrame) eachFrame();
    }
  }
};

class LevelOneChase : public ChasePlayThrough {
 protected:
  LevelOneChase() : ChasePlayThrough(1) { Tap(); }  // the route's tutorial
};

TEST_F(LevelOneChase, ARouteStraightAtAChaserIsCaughtAndTheRunnerFallsAsARagdoll) {
  const std::vector<Chaser> chasers = Chasers();
  ASSERT_FALSE(chasers.empty());
  const Vec2 target = chasers.front().at;
  std::vector<Vec2> route;
  const Vec3 from = Runner();
  for (float t = 0.0f; t <= 1.0f; t += 0.05f) route.push_back(glm::mix(Vec2(from.x, from.z), target, t));
  route.push_back({target.x, Touchdown().z});
  Run(route);

  ASSERT_EQ(Events("Fail").size(), 1u) << "the chaser in the way catches him";
  EXPECT_EQ(Events("Fail")[0]["byBoss"], false);
  EXPECT_TRUE(Events("Touchdown").empty());
  EXPECT_EQ(PhaseSwitcher::Instance()->currentPhase, PhaseSwitcher::Phase::Fail);
  EXPECT_TRUE(UIManager::Instance()->LosePanel->ActiveSelf()) << "in the same frame";
  ASSERT_FALSE(Events("ChasersLetGo").empty());
  EXPECT_EQ(Events("ChasersLetGo")[0]["count"], static_cast<int>(chasers.size()));
  for (const engine::Ref<AiBrain>& brain : AiData::Instance()->aiBrains) {
    EXPECT_FALSE(brain->myFollow->operational) << "let go, the chasers only watch";
  }

  // The throw: his pelvis leaves the animation and comes down on the turf, not through it.
  PlayerControls* controls = scene().FindObjectOfType<PlayerControls>();
  ASSERT_NE(controls, nullptr);
  engine::Rigidbody& pelvis = *controls->Pelvis;
  EXPECT_FALSE(pelvis.isKinematic);
  const float standing = pelvis.transform().Position().y;
  float lowest = standing;
  for (int f = 0; f < 90; ++f) {
    StepFrames(1);
    lowest = std::min(lowest, pelvis.transform().Position().y);
  }
  EXPECT_LT(pelvis.transform().Position().y, standing - 0.4f) << "he is down";
  EXPECT_GT(lowest, 2.0f) << "on the turf";
  EXPECT_EQ(Events("Fail").size(), 1u) << "a second chaser touching him changes nothing";
}

class EveryLevelChase : public ChasePlayThrough, public ::testing::WithParamInterface<int> {
 protected:
  EveryLevelChase() : ChasePlayThrough(GetParam()) {
    if (GetParam() == 1) Tap();
  }
};

// The route that keeps the most room from every sight still passes through one: the sights are
// meant to be run through. Each chaser who asks for his attack has seen the runner from outside
// his striking range first and run a stretch after him: the chase shows before the strike.
TEST_P(EveryLevelChase, NoWayKeepsOutOfSightAndEachChaserWhoStrikesRanAfterTheRunnerFirst) {
  const PlannedRoute route = PlanAround(Chasers());
  EXPECT_LT(route.clearance, 0.0f) << "a way up the field that no chaser sees";

  struct Watch {
    bool seeing = false, performing = false;
    double seenAt = 0.0;  // real seconds
    Vec2 seenFrom{0.0f};
    float seenDistance = 0.0f;
  };
  const AiData& data = *AiData::Instance();
  std::vector<Watch> watches(data.aiBrains.size());
  int strikes = 0;
  Run(route.points, 20.0f, [&] {
    const Vec3 runner = Runner();
    for (std::size_t i = 0; i < watches.size(); ++i) {
      const AiBrain* brain = data.aiBrains[i].Get();
      const AiFieldOfView* sight = brain ? brain->GetComponent<AiFieldOfView>() : nullptr;
      if (!sight) continue;  // let go
      Watch& w = watches[i];
      const Vec3 at = brain->transform().Position();
      if (sight->CanSeePlayer() != w.seeing) {
        w.seeing = sight->CanSeePlayer();
        w.seenAt = runtime.clock.Realtime();
        w.seenFrom = {at.x, at.z};
        w.seenDistance = glm::distance(at, runner);
      }
      // A request the brain took (it sets its flag at once): his attack is on its way.
      if (brain->actionPerformed && !w.performing && w.seeing) {
        ++strikes;
        const float range = sight->MyAction == AiActions::JumpOnPlayer ? data.grabStartRange : data.tackleStartRange;
        SCOPED_TRACE("chaser " + std::to_string(i));
        EXPECT_GT(w.seenDistance, range) << "he first saw the runner within striking range";
        EXPECT_GE(runtime.clock.Realtime() - w.seenAt, 0.2) << "he struck on sight";
        EXPECT_GE(glm::distance(Vec2(at.x, at.z), w.seenFrom), 0.5f) << "he struck without running after him";
      }
      w.performing = brain->actionPerformed;
    }
  });
  EXPECT_GT(strikes, 0) << "nobody ran after him";
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelChase, ::testing::Values(1, 2, 3));

}  // namespace
