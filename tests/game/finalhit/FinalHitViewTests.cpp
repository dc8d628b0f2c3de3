// The final hit as the player sees it on the real level: where the runner looks when he shoots,
// which camera shows each moment (the touchdown, a missed tap, the shot, the flight, the rest)
// and that it has the runner, the boss and the ball in the picture.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ScriptTargets.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/TextMesh.h"
#include "game/ai/AiData.h"
#include "game/arena/CollectableBall.h"
#include "game/core/PhaseSwitcher.h"
#include "game/finalhit/AiBoss.h"
#include "game/finalhit/BallScaler.h"
#include "game/finalhit/ImpactFeedback.h"
#include "game/path/MoveOnPath.h"
#include "support/LevelFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

/// Level 2 (no tutorials) with its chasers and spare balls off the field.
class FinalHitViewTest : public testing_support::LevelFixture {
 protected:
  FinalHitViewTest() : LevelFixture(2) {
    StepFrames(1);
    AiData::Existing()->DisableOnTest();
    for (CollectableBall* spare : scene().FindObjectsOfType<CollectableBall>()) spare->gameObject().SetActive(false);
    runner = content::FindScriptTarget(scene(), "runner").value_or(Vec3(0.0f));
    touchdown = content::FindScriptTarget(scene(), "touchdown").value_or(Vec3(0.0f));
  }

  engine::VirtualCamera* Live() { return scene().GetSystem<engine::CameraSystem>().LiveCamera(); }
  PhaseSwitcher& Phases() { return *PhaseSwitcher::Instance(); }
  AiBoss& Boss() { return *AiBoss::Existing(); }
  engine::Transform& Runner() { return *BallScaler::Instance()->playerTransform; }

  /// Whether `world` is in the picture, `margin` of the screen's size inside its edges.
  bool InView(Vec3 world, float margin = 0.0f) {
    const Vec3 p = engine::Camera::Main(scene())->WorldToScreenPoint(world);
    const float w = static_cast<float>(runtime.screen.width), h = static_cast<float>(runtime.screen.height);
    return p.z > 0.0f && p.x >= margin * w && p.x <= (1.0f - margin) * w && p.y >= margin * h && p.y <= (1.0f - margin) * h;
  }

  /// Draws a route through the field points (x, z) after the runner and runs it into the zone.
  void RunInto(const std::vector<Vec2>& route) {
    std::vector<Vec2> points{{runner.x, runner.z + 1.0f}};
    // Many samples, so the stroke follows the route's corners closely.
    for (const Vec2 corner : route) {
      const Vec2 from = points.back();
      for (int i = 1; i <= 12; ++i) points.push_back(from + (corner - from) * (static_cast<float>(i) / 12.0f));
    }
    StepSeconds(0.3f);
    Stroke(points);
    ASSERT_TRUE(StepUntil("Touchdown", 30.0f)) << "he reaches the zone";
  }
  bool StepUntil(const std::string& name, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && Events(name).empty(); ++i) StepFrames(1);
    return !Events(name).empty();
  }
  /// Degrees between where the runner faces and the boss's aim point.
  float DegreesOffTheBoss() {
    const Vec3 toBoss = glm::normalize(Boss().hitPoint->Position() - Runner().Position());
    return glm::degrees(std::acos(std::clamp(glm::dot(Runner().Forward(), toBoss), -1.0f, 1.0f)));
  }

  Vec3 runner{0.0f};
  Vec3 touchdown{0.0f};
};

struct FacingCase {
  const char* route;
  std::vector<Vec2> corners;  // relative to the far zone's centre (x, z)
};

class ShotFacingTest : public FinalHitViewTest, public ::testing::WithParamInterface<FacingCase> {};

// The path motion goes on turning him along his route for half a second after the touchdown;
// when it stops he turns to the boss, so he looks at him as the window opens and as he shoots,
// whichever way his route crossed the zone.
TEST_P(ShotFacingTest, HeFacesTheBossWhenHeShootsHoweverTheRouteEnteredTheZone) {
  std::vector<Vec2> route;
  for (const Vec2 corner : GetParam().corners) route.push_back({touchdown.x + corner.x, touchdown.z + corner.y});
  RunInto(route);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(MoveOnPath::Instance()->Enabled() && MoveOnPath::Instance()->MovingOnPath)
      << "the path motion still runs after the touchdown";
  ASSERT_TRUE(StepUntil("FinalHitWindow", 2.0f));
  EXPECT_LT(DegreesOffTheBoss(), 2.0f) << "as the tap window opens";
  Tap();
  ASSERT_TRUE(StepUntil("Shoot", 3.0f));
  EXPECT_LT(DegreesOffTheBoss(), 2.0f) << "as the ball leaves his hand";
}

INSTANTIATE_TEST_SUITE_P(Routes, ShotFacingTest,
                         ::testing::Values(FacingCase{"Diagonal", {{-16.0f, -20.0f}, {6.0f, 0.0f}}},
                                           FacingCase{"Sideways", {{-17.0f, -6.0f}, {-15.0f, -3.5f}, {17.0f, -2.0f}}}),
                         [](const ::testing::TestParamInfo<FacingCase>& info) { return std::string(info.param.route); });

// A missed tap: the shot camera, which came in with the touchdown, stays live through the
// boss's tackle and the runner's fall, with both of them in its picture.
TEST_F(FinalHitViewTest, AMissedTapKeepsTheShotCameraOnTheRunnerAndTheBossAsHeIsTackled) {
  RunInto({{touchdown.x + 4.0f, touchdown.z}});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(StepUntil("FinalHitWindow", 2.0f));
  EXPECT_EQ(Live(), Phases().shootCamera.Get());
  EXPECT_TRUE(InView(Runner().Position() + Vec3(0.0f, 1.0f, 0.0f), 0.05f)) << "the runner";
  EXPECT_TRUE(InView(Boss().hitPoint->Position(), 0.05f)) << "the boss he is to shoot";
  ASSERT_TRUE(StepUntil("Fail", 3.0f)) << "no tap: the boss gets him";
  StepSeconds(0.5f);
  EXPECT_EQ(Live(), Phases().shootCamera.Get()) << "not the catch's event camera";
  EXPECT_TRUE(InView(Boss().hitPoint->Position())) << "the boss who tackled him";
  EXPECT_TRUE(InView(Runner().Position())) << "the runner where he falls";
}

// A tap: the boss's camera shows the ball on its way and the boss taking it, with a flash and
// a shake at the impact; the post-level camera then follows him over the tiles with him in the
// picture on every frame, and shows him and his tile's number at rest.
TEST_F(FinalHitViewTest, TheShotTheFlightAndTheRestAreEachShownByTheirCameraWithTheBossInThePicture) {
  for (int i = 0; i < 3; ++i) BallScaler::Instance()->ScaleUp();
  RunInto({{touchdown.x - 5.0f, touchdown.z}});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(StepUntil("FinalHitWindow", 2.0f));
  Tap();
  ASSERT_TRUE(StepUntil("Shoot", 3.0f));
  StepFrames(1);
  EXPECT_EQ(Live(), Boss().bossCamera.Get()) << "the boss's camera from the shot on";
  const engine::Transform& ball = *BallScaler::Instance()->playerBall;
  const ImpactFeedback* impact = scene().FindObjectOfType<ImpactFeedback>();
  ASSERT_NE(impact, nullptr);
  EXPECT_FALSE(impact->Fired());
  while (Events("BossHit").empty()) {
    ASSERT_TRUE(InView(ball.Position())) << "the ball in flight";
    StepFrames(1);
  }
  EXPECT_TRUE(impact->Fired()) << "flash and shake in the frame of the hit";
  EXPECT_GT(impact->ShakeGain(), 0.0f);
  EXPECT_EQ(Events("Sound").back()["name"], "Hit");

  int frames = 0, framesOnPostLevel = 0;
  while (Events("BossRest").empty() && frames < 60 * 15) {
    StepFrames(1);
    ++frames;
    ASSERT_TRUE(Live() == Boss().bossCamera.Get() || Live() == Phases().postLevelCamera.Get());
    if (Live() == Phases().postLevelCamera.Get()) ++framesOnPostLevel;
    ASSERT_TRUE(InView(Boss().pelvis->transform().Position())) << "the boss in the picture at frame " << frames << " of his flight";
  }
  ASSERT_FALSE(Events("BossRest").empty());
  EXPECT_EQ(impact->ShakeGain(), 0.0f) << "the shake has died away";
  EXPECT_GT(framesOnPostLevel, frames / 2) << "the post-level camera takes the flight over the tiles";
  StepSeconds(1.0f);  // into the blink
  EXPECT_EQ(Live(), Phases().postLevelCamera.Get());
  EXPECT_TRUE(InView(Boss().pelvis->transform().Position(), 0.05f)) << "the boss where he lies";
  ASSERT_TRUE(Boss().chosenTile);
  EXPECT_TRUE(InView(Boss().chosenTile->GetComponentInChildren<engine::TextMesh>(true)->transform().Position(), 0.1f))
      << "his tile's number";
}

}  // namespace
