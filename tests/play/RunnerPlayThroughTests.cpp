// The runner on the real level scene: after an accepted route and the run's start, swipes jump,
// burst and dodge him, the level-1 action tutorial's touch commands too, and a new Path phase
// at the path's end stands him upright facing down the field.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "content/ScriptTargets.h"
#include "game/ai/AiData.h"
#include "game/core/LevelManager.h"
#include "game/core/PhaseSwitcher.h"
#include "game/path/MoveOnPath.h"
#include "game/player/PlayerForward.h"
#include "game/player/TrailInput.h"
#include "support/LevelFixture.h"

using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

namespace {

// Base for tests that send the runner along a route on the real level scene. A test calls
// RunTheRoute first, then feeds touches frame by frame and reads the outcome from the emitted
// events, the runtime's clock and the singletons. Event counts add up through a test, so a later
// wait must ask for a higher total.
class RunnerPlayThrough : public testing_support::LevelFixture {
 protected:
  static constexpr Vec2 kCentre{195.0f, 422.0f};

  // The runner's own moves: the chasers are off the field.
  explicit RunnerPlayThrough(int level = 2) : LevelFixture(level) {
    StepFrames(1);
    AiData::Instance()->DisableOnTest();
  }

  PlayerForward* forward() { return PhaseSwitcher::Instance()->playerForward.Get(); }
  MoveOnPath* move() { return MoveOnPath::Instance(); }
  TrailInput* swipes() { return TrailInput::Instance(); }
  // Local to the body's parent, so a jump or dodge shows as an offset while progress along the
  // route does not: after a dodge it is zero again though he is still running.
  Vec3 Body() { return forward()->playerBody->localPosition; }
  float TimeScale() const { return runtime.clock.TimeScale(); }

  /// A straight route from the runner into the far zone and, if asked, `sideways` units on to
  /// the right beyond it.
  std::vector<Vec2> RouteIntoTheZone(float sideways = 0.0f) {
    const Vec3 touchdown = *content::FindScriptTarget(scene(), "touchdown");
    std::vector<Vec2> route;
    // The loop stops short of the zone and the push after it adds the exact end: for a zone at z =
    // 30 the last step is 28.5, then comes 30. With `sideways` = 9 the second loop adds six
    // points, x = 1.5 to 9; with 0 it adds none.
    for (float z = -6.0f; z < touchdown.z; z += 1.5f) route.push_back({0.0f, z});
    route.push_back({0.0f, touchdown.z});
    for (float x = 1.5f; x <= sideways; x += 1.5f) route.push_back({x, touchdown.z});
    return route;
  }
  /// Draws the route and steps on until the run starts (the camera blend first).
  void RunTheRoute(std::vector<Vec2> route) {
    Stroke(route);
    ASSERT_EQ(Events("RouteAccepted").size(), 1u);
    // The frame limit ends the wait if the run never starts, and the next check then fails. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    for (int i = 0; i < 300 && Events("RunStart").empty(); ++i) StepFrames(1);
    ASSERT_EQ(Events("RunStart").size(), 1u);
  }
  void Down() { StepFrames(1, {Finger(TouchPhase::Began, kCentre)}); }
  void Hold() { StepFrames(1, {Finger(TouchPhase::Stationary, kCentre)}); }
  void Lift(Vec2 by) { StepFrames(1, {Finger(TouchPhase::Ended, kCentre + by)}); }
  // Takes three frames, one for each phase. `by` is the lift's offset from the centre with y up,
  // so {0, -150} is a swipe down.
  void Swipe(Vec2 by) {
    Down();
    Hold();
    Lift(by);
  }
  /// Steps frame by frame until `name` has been emitted `count` times; false after `seconds`.
  bool StepUntil(const std::string& name, std::size_t count = 1, float seconds = 3.0f) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && Events(name).size() < count; ++i) StepFrames(1);
    return Events(name).size() >= count;
  }
};

TEST_F(RunnerPlayThrough, AnUpSwipeIsSlowWhileDownAndJumpsTwoUnitsForOneSecondOfGameTime) {
  RunTheRoute(RouteIntoTheZone());
  Down();
  EXPECT_FLOAT_EQ(TimeScale(), 0.25f);
  Hold();
  EXPECT_FLOAT_EQ(TimeScale(), 0.25f);
  const float ground = Body().y;
  Lift({0, 160});
  ASSERT_EQ(Events("Command").size(), 1u);
  EXPECT_EQ(Events("Command")[0]["dir"], "Up");
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);

  // Read after the lift's frame has run, so the jump may already be under way; the tolerance of
  // 2.5 frames allows for that. The two-second bound below ends the loop if he never lands.
  const double takeOff = runtime.clock.Time();
  float top = ground;
  while (Events("MoveEnd").empty() && runtime.clock.Time() - takeOff < 2.0) {
    StepFrames(1);
    top = std::max(top, Body().y);
  }
  ASSERT_EQ(Events("MoveEnd").size(), 1u);
  EXPECT_NEAR(runtime.clock.Time() - takeOff, 1.0, 2.5 * kFrame) << "lands after one second of game time";
  EXPECT_NEAR(top - ground, 2.0f, 0.05f);
  EXPECT_NEAR(Body().y, ground, 1e-3f);
  EXPECT_TRUE(swipes()->CanHaveInput);
}

TEST_F(RunnerPlayThrough, ADownSwipeRunsAtEighteenForARealSecondAndASecondOneMeanwhileAddsNothing) {
  RunTheRoute(RouteIntoTheZone());
  Swipe({0, -150});
  EXPECT_EQ(Events("Command").at(0)["dir"], "Down");
  EXPECT_FLOAT_EQ(move()->CurrentLevelData.RunSpeed, 18.0f);
  const double started = runtime.clock.Realtime();
  const float before = move()->distanceTravelled;
  StepFrames(1);
  EXPECT_NEAR(move()->distanceTravelled - before, 18.0f * kFrame, 1e-3f) << "18 units per second";

  while (runtime.clock.Realtime() - started < 0.5 - 1e-6) StepFrames(1);
  Swipe({10, -150});
  EXPECT_EQ(Events("Command").size(), 2u);
  EXPECT_FLOAT_EQ(move()->CurrentLevelData.RunSpeed, 18.0f);
  // The first SpeedBurst event marks the start, the second the end, with the speed back at 8. Had
  // the swipe at half a second set off its own burst, that event would be the second one and come
  // too early for the time check below.
  ASSERT_TRUE(StepUntil("SpeedBurst", 2));
  EXPECT_NEAR(runtime.clock.Realtime() - started, 1.0, 1.5 * kFrame) << "one real second after the first";
  EXPECT_EQ(Events("SpeedBurst").size(), 2u) << "the second swipe started no burst";
  EXPECT_FLOAT_EQ(move()->CurrentLevelData.RunSpeed, 8.0f);
}

TEST_F(RunnerPlayThrough, RightAndLeftSwipesEachDodgeOutAndBackAndReopenTheSwipes) {
  RunTheRoute(RouteIntoTheZone());
  for (const float side : {1.0f, -1.0f}) {
    // Counted before the swipe so that the loop waits for this side's own MoveEnd; on the second
    // pass the first dodge's event is already there.
    const std::size_t done = Events("MoveEnd").size();
    Swipe({160 * side, 20});
    EXPECT_FALSE(swipes()->CanHaveInput);
    float farthest = 0.0f;
    while (Events("MoveEnd").size() == done && runtime.clock.Time() < 60.0) {
      StepFrames(1);
      farthest = side > 0 ? std::max(farthest, Body().x) : std::min(farthest, Body().x);
    }
    EXPECT_EQ(Events("Dodge").back()["dir"], side > 0 ? "Right" : "Left");
    EXPECT_EQ(Events("MoveEnd").back()["move"], "Dodge");
    EXPECT_NEAR(farthest, 2.5f * side, 0.15f);
    EXPECT_EQ(Body(), Vec3(0.0f)) << "back on the route";
    EXPECT_TRUE(swipes()->CanHaveInput);
  }
}

TEST_F(RunnerPlayThrough, AtThePathsEndTheReopenedPathPhaseStandsHimUprightFacingDownTheField) {
  // Through the zone he would score: its touchdown volume is put away, as a failure puts it away.
  LevelManager::Instance()->WinCondition->SetActive(false);
  RunTheRoute(RouteIntoTheZone(9.0f));
  ASSERT_TRUE(StepUntil("PathEnd", 1, 15.0f));
  EXPECT_EQ(PhaseSwitcher::Instance()->currentPhase, PhaseSwitcher::Phase::Path);
  EXPECT_GT(forward()->transform().Forward().x, 0.9f) << "he ran out heading right";
  EXPECT_FALSE(swipes()->IsActiveAndEnabled());
  // He turns over some time, so the test steps past the turn before looking. A forward z above cos
  // 3°, about 0.9986, means within three degrees of straight down the field.
  StepSeconds(0.55f);
  EXPECT_GT(forward()->transform().Forward().z, std::cos(glm::radians(3.0f)));
  const Vec3 euler = forward()->transform().EulerAngles();
  // A tiny roll can read as just under 360 instead of just above 0: 359.9995 counts as 0.0005 off.
  EXPECT_NEAR(std::min(euler.z, 360.0f - euler.z), 0.0f, 1e-3f) << "no roll";
  EXPECT_NEAR(glm::length(Body()), 0.0f, 1e-4f) << "centred on his body";
}

class LevelOneRunnerPlayThrough : public RunnerPlayThrough {
 protected:
  LevelOneRunnerPlayThrough() : RunnerPlayThrough(1) {}
};

TEST_F(LevelOneRunnerPlayThrough, TheTouchThatDismissesTheActionTutorialGivesItsCommand) {
  Tap();  // the Path tutorial
  RunTheRoute(RouteIntoTheZone());
  StepSeconds(0.8f);
  ASSERT_FLOAT_EQ(TimeScale(), 0.0f) << "frozen for the action tutorial";
  ASSERT_TRUE(LevelManager::Instance()->ActionTutorial->ActiveSelf());
  // One press does two jobs: it closes the tutorial, which ends the freeze at 0, and it begins a
  // swipe, which sets 0.25. Hold and Lift then complete an ordinary left swipe.
  Down();
  EXPECT_FALSE(LevelManager::Instance()->ActionTutorial->ActiveSelf());
  EXPECT_FLOAT_EQ(TimeScale(), 0.25f) << "the tutorial unfreezes, then the swipe slows";
  Hold();
  Lift({-150, 0});
  ASSERT_EQ(Events("Command").size(), 1u);
  EXPECT_EQ(Events("Command")[0]["dir"], "Left");
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  EXPECT_TRUE(StepUntil("Dodge"));
}

}  // namespace
