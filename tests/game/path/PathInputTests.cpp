// Drawing a route on the real level scene, one touch record a frame: what a stroke records, when
// it ends, and how it is judged.
#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics/Raycast.h"
#include "engine/ui/UIText.h"
#include "game/ai/AiData.h"
#include "game/camera/CameraFollowPath.h"
#include "game/core/LevelManager.h"
#include "game/core/PhaseSwitcher.h"
#include "game/path/MoveOnPath.h"
#include "game/path/PathInput.h"
#include "game/path/PathValidity.h"
#include "game/path/TrailRenderer_Local.h"
#include "game/path/UIManager.h"
#include "support/LevelFixture.h"

using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

namespace {

constexpr float kZoneZ = 44.0f;  // the centre of level 1's far touchdown zone

class PathInputTest : public testing_support::LevelFixture {
 protected:
  PathInputTest() : LevelFixture(1) { StepFrames(1); }

  /// Finger `finger` in `phase` over the field point (x, z), as the camera shows it now.
  Touch On(TouchPhase phase, float x, float z, int finger = 0) {
    Touch touch = Finger(phase, ScreenOf(x, z));
    touch.fingerId = finger;
    return touch;
  }
  void Frame(std::vector<Touch> touches) { driver.StepFrame(kFrame, std::move(touches)); }
  /// `frames` moved frames of finger 0 over the field's centre line, evenly from z0 to z1.
  void MoveAlong(float z0, float z1, int frames) {
    for (int i = 0; i < frames; ++i) Frame({On(TouchPhase::Moved, 0.0f, z0 + (z1 - z0) * i / std::max(frames - 1, 1))});
  }

  int Recorded() { return TrailRenderer_Local::Instance()->PointCount(); }
  std::size_t Accepted() { return Events("RouteAccepted").size(); }
  std::size_t Rejected() { return Events("RouteRejected").size(); }
  PhaseSwitcher::Phase Phase() { return PhaseSwitcher::Instance()->currentPhase; }
  float MessageAlpha() { return UIManager::Instance()->PathErrorMessage->color.a; }
  engine::Vec3 CameraGoal() { return CameraFollowPath::Instance()->FollowTargetPos; }
};

TEST_F(PathInputTest, TheThreeHundredAndFirstPointEndsTheStrokeWhileTheFingerIsStillDown) {
  Frame({On(TouchPhase::Began, 0.0f, -4.0f)});
  MoveAlong(-4.0f, 30.0f, 300);
  EXPECT_EQ(Recorded(), 300);
  EXPECT_EQ(Rejected(), 0u) << "300 points are still one stroke";

  MoveAlong(30.0f, 30.0f, 1);
  ASSERT_EQ(Rejected(), 1u) << "the 301st point ends a stroke that never met the zone";
  EXPECT_EQ(Events("RouteRejected")[0]["points"], 301);
  EXPECT_EQ(Recorded(), 0);

  // The finger never lifted: its next moved frames record into the emptied trail, and once this
  // stroke has met the zone its own 301st point accepts it.
  MoveAlong(kZoneZ, kZoneZ, 1);
  EXPECT_EQ(Recorded(), 1);
  EXPECT_TRUE(PathValidity::Instance()->PathReachedTouchDown);
  MoveAlong(40.0f, 0.0f, 299);
  EXPECT_EQ(Accepted(), 0u);
  MoveAlong(0.0f, 0.0f, 1);
  ASSERT_EQ(Accepted(), 1u);
  EXPECT_EQ(Events("RouteAccepted")[0]["points"], 302) << "the runner's position and 301 points";
  EXPECT_EQ(Phase(), PhaseSwitcher::Phase::Action);

  MoveAlong(0.0f, 10.0f, 5);
  Frame({On(TouchPhase::Ended, 0.0f, 10.0f)});
  EXPECT_EQ(Recorded(), 302) << "the rest of the stroke and the lift change nothing";
  EXPECT_EQ(Accepted(), 1u);
  EXPECT_EQ(Rejected(), 1u);
}

TEST_F(PathInputTest, ACancelledTouchLeavesTheStrokeOpen) {
  Frame({On(TouchPhase::Began, 0.0f, -4.0f)});
  MoveAlong(-4.0f, 10.0f, 5);
  Frame({On(TouchPhase::Cancelled, 0.0f, 10.0f)});
  EXPECT_EQ(Rejected() + Accepted(), 0u);
  EXPECT_EQ(Recorded(), 5);

  MoveAlong(12.0f, 20.0f, 3);
  Frame({On(TouchPhase::Ended, 0.0f, 20.0f)});
  ASSERT_EQ(Rejected(), 1u);
  EXPECT_EQ(Events("RouteRejected")[0]["points"], 8) << "one stroke, through the cancel";
}

TEST_F(PathInputTest, OnlyTheFirstFingerDraws) {
  // The second finger runs all the way into the zone while the first rests at the start.
  Frame({On(TouchPhase::Began, 0.0f, -4.0f), On(TouchPhase::Began, 0.0f, 0.0f, 1)});
  for (float z = 2.0f; z <= kZoneZ; z += 6.0f) {
    Frame({On(TouchPhase::Stationary, 0.0f, -4.0f), On(TouchPhase::Moved, 0.0f, z, 1)});
  }
  Frame({On(TouchPhase::Stationary, 0.0f, -4.0f), On(TouchPhase::Ended, 0.0f, kZoneZ, 1)});
  EXPECT_EQ(Recorded(), 0);
  EXPECT_FALSE(PathValidity::Instance()->PathReachedTouchDown);
  EXPECT_EQ(Rejected() + Accepted(), 0u) << "the second finger's lift ends nothing";

  // The first finger moving beside a resting second one is read as usual.
  Frame({On(TouchPhase::Moved, 0.0f, 4.0f), On(TouchPhase::Began, 0.0f, 30.0f, 1)});
  Frame({On(TouchPhase::Moved, 0.0f, 8.0f), On(TouchPhase::Stationary, 0.0f, 30.0f, 1)});
  Frame({On(TouchPhase::Ended, 0.0f, 8.0f), On(TouchPhase::Stationary, 0.0f, 30.0f, 1)});
  ASSERT_EQ(Rejected(), 1u);
  EXPECT_EQ(Events("RouteRejected")[0]["points"], 2);
}

TEST_F(PathInputTest, AFingerOffTheFieldRecordsNothingAndTheStrokeGoesOn) {
  const Vec2 sky{195.0f, 20000.0f};  // far above the screen, where the view looks past the ground
  const PathInput* input = PhaseSwitcher::Instance()->PlayerPathInput.Get();
  ASSERT_FALSE(engine::Raycast(scene(), engine::Camera::Main(scene())->ScreenPointToRay(sky),
                               std::numeric_limits<float>::infinity(), input->Mask))
      << "the probe must look past the field";

  Frame({On(TouchPhase::Began, 0.0f, -4.0f)});
  MoveAlong(-4.0f, 6.0f, 3);
  const engine::Vec3 goal = CameraGoal();
  for (int i = 0; i < 4; ++i) Frame({Finger(TouchPhase::Moved, sky)});
  EXPECT_EQ(Recorded(), 3);
  EXPECT_EQ(CameraGoal(), goal) << "the path camera waits where the finger left the field";
  EXPECT_EQ(Rejected() + Accepted(), 0u);

  MoveAlong(10.0f, kZoneZ, 4);
  Frame({On(TouchPhase::Ended, 0.0f, kZoneZ)});
  ASSERT_EQ(Accepted(), 1u);
  EXPECT_EQ(Events("RouteAccepted")[0]["points"], 8) << "the runner's position and 7 points";
}

TEST_F(PathInputTest, ABadStrokeShowsTheMessageButABareTapAfterARunOutIsIgnored) {
  // The first Path phase: a stroke short of the zone is refused, shown and forgotten.
  const engine::Vec3 startGoal = CameraGoal();
  Frame({On(TouchPhase::Began, 0.0f, -4.0f)});
  MoveAlong(-4.0f, 20.0f, 12);
  EXPECT_NE(CameraGoal(), startGoal);
  Frame({On(TouchPhase::Ended, 0.0f, 20.0f)});
  ASSERT_EQ(Rejected(), 1u);
  EXPECT_EQ(CameraGoal(), startGoal) << "the path camera goes back to the start";
  StepSeconds(1.2f);
  EXPECT_GT(MessageAlpha(), 0.95f);

  // A route that meets the zone and turns back runs out at z = 14; the level-1 tutorial of the
  // run is dismissed on the way. Through the zone he would score, so its touchdown volume is put
  // away (as a failure puts it away), and the chasers are off.
  LevelManager::Instance()->WinCondition->SetActive(false);
  AiData::Instance()->DisableOnTest();
  Frame({On(TouchPhase::Began, 0.0f, -4.0f)});
  MoveAlong(-4.0f, kZoneZ, 20);
  MoveAlong(41.0f, 14.0f, 10);
  Frame({On(TouchPhase::Ended, 0.0f, 14.0f)});
  ASSERT_EQ(Accepted(), 1u);
  StepSeconds(3.0f);
  ASSERT_FLOAT_EQ(runtime.clock.TimeScale(), 0.0f) << "frozen for the run's tutorial";
  Tap();
  StepSeconds(12.0f);
  ASSERT_EQ(Events("PathEnd").size(), 1u);
  ASSERT_EQ(Phase(), PhaseSwitcher::Phase::Path);
  ASSERT_LT(MessageAlpha(), 0.05f);

  // The reopened phase: the verdict stands, and a tap draws nothing, so there is nothing to judge.
  const engine::Vec3 goal = CameraGoal();
  Tap();
  StepSeconds(1.2f);
  EXPECT_EQ(Rejected(), 1u);
  EXPECT_EQ(Accepted(), 1u);
  EXPECT_LT(MessageAlpha(), 0.05f) << "no error message";
  EXPECT_EQ(CameraGoal(), goal) << "the path camera stays by the runner";
  EXPECT_EQ(Phase(), PhaseSwitcher::Phase::Path);
  EXPECT_TRUE(PhaseSwitcher::Instance()->PlayerPathInput->IsActiveAndEnabled());
}

}  // namespace
