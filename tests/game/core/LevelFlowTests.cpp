// One attempt on the real level scene: the Path phase, drawing, the Action phase, the level-1
// tutorials, and the three endings' timing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/camera/CameraFollowStage.h"
#include "engine/camera/CameraSystem.h"
#include "engine/ui/UIText.h"
#include "game/ai/AiData.h"
#include "game/core/LevelManager.h"
#include "game/core/PhaseSwitcher.h"
#include "game/path/MoveOnPath.h"
#include "game/path/PathInput.h"
#include "game/path/PathValidity.h"
#include "game/path/TrailRenderer_Local.h"
#include "game/path/UIManager.h"
#include "support/LevelFixture.h"

using engine::TouchPhase;
using engine::Vec2;

namespace {

/// A straight route from the runner's start into the far touchdown zone of level 1 (z = 44).
std::vector<Vec2> RouteToTouchdown(float fromZ = -6.0f, float toZ = 44.0f, int points = 40) {
  std::vector<Vec2> route;
  // Both ends are included, so points counts the steps and the route holds one more: the defaults
  // give 41 points from -6 to 44, (44 + 6) / 40 = 1.25 units apart.
  for (int i = 0; i <= points; ++i) route.push_back({0.0f, fromZ + (toZ - fromZ) * static_cast<float>(i) / points});
  return route;
}

class LevelOneTest : public testing_support::LevelFixture {
 protected:
  LevelOneTest() : LevelFixture(1) { StepFrames(1); }
  // Looked up on every call and not kept, since a reload replaces the scene and its components
  // with it.
  PhaseSwitcher* phases() { return PhaseSwitcher::Instance(); }
  LevelManager* level() { return LevelManager::Instance(); }
  // The fixture's own first load is taken off, so 0 means the level has not been reloaded.
  int LoadsSinceStart() const { return runtime.scenes.LoadCount() - 1; }
};

TEST_F(LevelOneTest, TheLevelOpensInThePathPhaseWithItsTutorialUntilTheFirstTouch) {
  ASSERT_EQ(Events("LevelStart").size(), 1u);
  EXPECT_EQ(Events("LevelStart")[0]["level"], 1);
  EXPECT_EQ(phases()->currentPhase, PhaseSwitcher::Phase::Path);
  EXPECT_EQ(phases()->PathCamera->Priority(), 1);
  EXPECT_EQ(phases()->ActionCamera->Priority(), 0);
  EXPECT_TRUE(phases()->PlayerPathInput->IsActiveAndEnabled());
  EXPECT_TRUE(level()->GameRunning);
  ASSERT_TRUE(level()->PathTutorial->ActiveSelf());

  Tap();
  EXPECT_FALSE(level()->PathTutorial->ActiveSelf());
  EXPECT_EQ(Events("Tutorial").back(), (nlohmann::json{{"name", "Path"}, {"shown", false}}));
}

// The tap that hides the tutorial is spent on it: no refused route, no message. A bare tap after
// it and a stroke short of the zone are refused, and the message fades in and out.
TEST_F(LevelOneTest, ATapAndAShortStrokeAreRejectedWithTheFadingMessage) {
  engine::UIText* message = UIManager::Instance()->PathErrorMessage.Get();
  Tap();
  ASSERT_FALSE(level()->PathTutorial->ActiveSelf());
  StepSeconds(0.5f);
  EXPECT_TRUE(Events("RouteRejected").empty()) << "the tutorial's tap";
  EXPECT_LT(message->color.a, 0.05f) << "no message for the tutorial's tap";
  Tap();
  ASSERT_EQ(Events("RouteRejected").size(), 1u);
  EXPECT_EQ(Events("RouteRejected")[0]["points"], 0);
  // Ends at z = 20, well short of the zone at 44. Its 21 points reach the input as a real stroke,
  // so the rejection reports a count above 10, where the bare tap reported 0.
  Stroke(RouteToTouchdown(-6.0f, 20.0f, 20));
  ASSERT_EQ(Events("RouteRejected").size(), 2u);
  EXPECT_GT(Events("RouteRejected")[1]["points"].get<int>(), 10);
  EXPECT_EQ(TrailRenderer_Local::Instance()->PointCount(), 0) << "the trail is reset";
  EXPECT_TRUE(Events("RouteAccepted").empty());
  EXPECT_EQ(phases()->currentPhase, PhaseSwitcher::Phase::Path);

  StepSeconds(1.5f);
  EXPECT_GT(message->color.a, 0.95f) << "faded in and holding";
  StepSeconds(3.0f);
  EXPECT_LT(message->color.a, 0.05f) << "gone about four seconds after the rejection";
}

TEST_F(LevelOneTest, AnAcceptedRouteRunsAfterTheBlendAndLevelOneFreezesForTheActionTutorial) {
  Stroke(RouteToTouchdown());
  ASSERT_EQ(Events("RouteAccepted").size(), 1u);
  EXPECT_EQ(phases()->currentPhase, PhaseSwitcher::Phase::Action);
  EXPECT_EQ(phases()->ActionCamera->Priority(), 1);
  EXPECT_FALSE(phases()->PlayerPathInput->Enabled());
  MoveOnPath* move = MoveOnPath::Instance();

  StepSeconds(1.9f);
  EXPECT_FALSE(move->MovingOnPath) << "the camera blends for two seconds first";
  StepSeconds(0.2f);
  EXPECT_TRUE(move->MovingOnPath);
  EXPECT_EQ(Events("RunStart").size(), 1u);
  EXPECT_FLOAT_EQ(move->CurrentLevelData.RunSpeed, 8.0f);

  // The clock now stands at 2.8 s. The run began at 2.0 s and the freeze comes 0.75 s later, at
  // 2.75 s, so it has just set in.
  StepSeconds(0.7f);
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 0.0f) << "0.75 s after the run starts";
  EXPECT_TRUE(level()->ActionTutorial->ActiveSelf());
  const engine::Vec3 frozenAt = move->ObjectToMove->Position();
  // Frames go on while the time scale is 0, but scaled time does not, so the position must be
  // exactly equal and not merely near.
  StepSeconds(1.0f);
  EXPECT_EQ(move->ObjectToMove->Position(), frozenAt);
  Tap();
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.0f);
  EXPECT_FALSE(level()->ActionTutorial->ActiveSelf());
  EXPECT_THAT(Events("TimeScale"), testing::Contains(nlohmann::json{{"scale", 0.0}}));
}

TEST_F(LevelOneTest, AtThePathsEndThePathPhaseReopensWhereTheRunnerStands) {
  // A route that ends short of the zone after once touching it: the verdict holds from the
  // zone hit, and the run ends at the last drawn point. Passing through the zone would score,
  // so its touchdown volume is put away (as a failure puts it away), and the chasers are off.
  level()->WinCondition->SetActive(false);
  AiData::Instance()->DisableOnTest();
  std::vector<Vec2> route = RouteToTouchdown();
  // Turns back from z = 44 in ten steps of 3: 41, 38 and so on down to 14, where the standing
  // check below expects him to within 1.
  for (int i = 1; i <= 10; ++i) route.push_back({0.0f, 44.0f - 3.0f * i});
  Stroke(route);
  ASSERT_EQ(Events("RouteAccepted").size(), 1u);
  // The freeze comes 0.75 s into the run, so by 10.6 s the level has long been waiting for the
  // tap. At speed 8 he has covered about 6 of the route's 80 units; the other 74 take about 9.25
  // s, within the 10 s stepped after the tap.
  StepSeconds(2.1f + 60.0f / 8.0f + 1.0f);  // the blend, the run, and a tutorial...
  Tap();                                    // ...dismissed
  StepSeconds(10.0f);
  ASSERT_GE(Events("PathEnd").size(), 1u);
  EXPECT_EQ(phases()->currentPhase, PhaseSwitcher::Phase::Path);
  EXPECT_TRUE(phases()->PlayerPathInput->IsActiveAndEnabled());
  const engine::Vec3 standing = MoveOnPath::Instance()->ObjectToMove->Position();
  EXPECT_NEAR(standing.z, 14.0f, 1.0f);

  // A bare tap now would hand over the runner's position alone: it is no route, and ignored.
  const std::size_t rejectedBefore = Events("RouteRejected").size();
  Tap();
  EXPECT_EQ(Events("RouteRejected").size(), rejectedBefore);
  EXPECT_EQ(phases()->currentPhase, PhaseSwitcher::Phase::Path);
  EXPECT_TRUE(PathValidity::Instance()->PathReachedTouchDown) << "the verdict stays set";

  // Any new stroke from here is accepted and starts at the runner.
  Stroke({{0.0f, 16.0f}, {0.0f, 20.0f}, {0.0f, 24.0f}});
  // None of the three points touches the zone; the route passes because the verdict from the first
  // one still stands. The stroke itself begins at z = 16, about 2 units from the runner, yet the
  // path must begin where he stands.
  ASSERT_EQ(Events("RouteAccepted").size(), 2u);
  const engine::VertexPath* path = MoveOnPath::Instance()->pathHolder.Vertices();
  EXPECT_NEAR(glm::distance(path->PointAtDistance(0.0f), standing), 0.0f, 1e-3f);
}

TEST_F(LevelOneTest, AChasersCatchShowsTheLosePanelAtOnceAndReloadsTwoSecondsLater) {
  phases()->StartFailPhase(false);
  EXPECT_EQ(phases()->EventCamera->Priority(), 1);
  EXPECT_EQ(phases()->PathCamera->Priority(), 0);
  level()->FailLevel(false);
  EXPECT_TRUE(UIManager::Instance()->LosePanel->ActiveSelf());
  EXPECT_FALSE(UIManager::Instance()->HUD->ActiveSelf());
  // The steps reach 1.95 s and then 2.05 s, on either side of the two-second wait. No frame was
  // stepped between FailLevel and the panel check, so the panel has to be up within the call.
  StepSeconds(1.95f);
  EXPECT_EQ(LoadsSinceStart(), 0);
  StepSeconds(0.1f);
  EXPECT_EQ(LoadsSinceStart(), 1);
  EXPECT_EQ(prefs.GetInt("LevelNumber"), 1) << "a failure keeps the level";
}

TEST_F(LevelOneTest, TheBossesCatchShowsTheLosePanelAfterOneSecondAndReloadsTwoLater) {
  engine::CameraSystem& cameras = scene().GetSystem<engine::CameraSystem>();
  phases()->shootCamera->SetPriority(1);  // as the touchdown leaves it
  StepFrames(1);
  ASSERT_EQ(cameras.LiveCamera(), phases()->shootCamera.Get());
  phases()->StartFailPhase(true);
  StepFrames(1);
  EXPECT_EQ(cameras.LiveCamera(), phases()->shootCamera.Get()) << "the shot's view stays, not the catch's";
  level()->FailLevel(true);
  EXPECT_FALSE(UIManager::Instance()->LosePanel->ActiveSelf());
  // Two waits follow each other: the panel after 1 s, the reload 2 s after the panel. The steps
  // reach 1.05, 2.95 and 3.05 s, so the reload has to fall between the last two.
  StepSeconds(1.05f);
  EXPECT_TRUE(UIManager::Instance()->LosePanel->ActiveSelf());
  StepSeconds(1.9f);
  EXPECT_EQ(LoadsSinceStart(), 0);
  StepSeconds(0.1f);
  EXPECT_EQ(LoadsSinceStart(), 1);
}

TEST_F(LevelOneTest, AWinShowsTheCoinsSavesTheNextLevelAndReloadsAfterOnePointTwoSeconds) {
  // The argument 7 becomes 700 coins. The next level is saved within the call, before the reload,
  // because the reloaded scene goes by the saved number: its LevelStart below says 2.
  level()->WinLevel(7);
  EXPECT_TRUE(UIManager::Instance()->WinPanel->ActiveSelf());
  EXPECT_EQ(Events("Coins").back()["amount"], 700);
  EXPECT_EQ(prefs.GetInt("LevelNumber"), 2);
  EXPECT_EQ(Events("LevelSaved").back()["level"], 2);
  StepSeconds(1.15f);
  EXPECT_EQ(LoadsSinceStart(), 0);
  StepSeconds(0.1f);
  EXPECT_EQ(LoadsSinceStart(), 1);
  EXPECT_EQ(Events("LevelStart").back()["level"], 2);
}

TEST_F(LevelOneTest, AfterAFailureNoPhaseReopens) {
  phases()->StartFailPhase(false);
  phases()->StartPathPhase();
  EXPECT_EQ(phases()->currentPhase, PhaseSwitcher::Phase::Fail);
  bool started = false;
  phases()->ActionPhase([&] { started = true; });
  // Longer than the two-second blend after which an accepted run begins, so a start that was
  // merely delayed would show.
  StepSeconds(3.0f);
  EXPECT_FALSE(started);
}

struct MirrorCase {
  float runnerX;
  bool mirrored;
};

class ShootCameraMirrorTest : public LevelOneTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(ShootCameraMirrorTest, TheShootCameraTurnsToTheRunnersSide) {
  engine::VirtualCamera* shoot = phases()->shootCamera.Get();
  auto* offset = shoot->gameObject().GetComponent<engine::CameraFollowStage>();
  // A known yaw makes the mirror image easy to tell: 30 degrees turned to the other side is -30,
  // which reads as 330.
  shoot->transform().SetLocalEulerAngles({10.0f, 30.0f, 0.0f});
  const float offsetX = offset->followOffset.x;
  // Has to come before FinalHitPhase, which picks the side from where the runner stands at the
  // call.
  MoveOnPath::Instance()->ObjectToMove->SetPosition({GetParam().runnerX, 2.0f, 40.0f});
  phases()->FinalHitPhase();
  EXPECT_NEAR(shoot->transform().LocalEulerAngles().y, GetParam().mirrored ? 330.0f : 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(offset->followOffset.x, GetParam().mirrored ? -offsetX : offsetX);
  EXPECT_EQ(shoot->Priority(), 1);
  EXPECT_FALSE(level()->GameRunning);
  StepSeconds(0.45f);
  EXPECT_FALSE(UIManager::Instance()->FinalBossPanel->ActiveSelf());
  StepSeconds(0.1f);
  EXPECT_TRUE(UIManager::Instance()->FinalBossPanel->ActiveSelf());
  EXPECT_TRUE(UIManager::Instance()->HUD->ActiveSelf()) << "the HUD stays";
  EXPECT_FALSE(MoveOnPath::Instance()->Enabled());
}

// x = 0 is the edge case: the middle of the field does not mirror the camera, while the negative
// side does.
INSTANTIATE_TEST_SUITE_P(Sides, ShootCameraMirrorTest, ::testing::Values(MirrorCase{-3.0f, true}, MirrorCase{0.0f, false}));

class LaterLevelTest : public testing_support::LevelFixture, public ::testing::WithParamInterface<int> {
 protected:
  LaterLevelTest() : LevelFixture(GetParam()) { StepFrames(1); }
};

TEST_P(LaterLevelTest, NoTutorialAndNoFreeze) {
  EXPECT_FALSE(LevelManager::Instance()->PathTutorial->ActiveSelf());
  EXPECT_TRUE(Events("Tutorial").empty());
  // The zone lies 20 units further with each level: 10 * (2 * 2 + 2) + 4 = 64 for level 2 and 84
  // for level 3. The same sum for level 1 gives the 44 used above.
  std::vector<Vec2> route = RouteToTouchdown(-6.0f, 10.0f * (2 * GetParam() + 2) + 4.0f, 60);
  Stroke(route);
  ASSERT_EQ(Events("RouteAccepted").size(), 1u);
  // Level 1 freezes about 2.75 s after its route is accepted, so 4 s are enough for a freeze to
  // show here.
  StepSeconds(4.0f);
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.0f);
  EXPECT_TRUE(MoveOnPath::Instance()->MovingOnPath);
}

INSTANTIATE_TEST_SUITE_P(Levels, LaterLevelTest, ::testing::Values(2, 3));

}  // namespace
