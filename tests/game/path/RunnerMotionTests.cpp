// Carrying the runner along an accepted route, and the self-driven line follower.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "game/core/LevelManager.h"
#include "game/path/LineFollower.h"
#include "game/path/MoveOnPath.h"
#include "support/SceneFixture.h"

using engine::Vec3;

namespace {

// Runs the two ways of following a line: MoveOnPath, which carries another object along a built
// route, and LineFollower, which moves its own object between a LineRenderer's points. For the
// runner, MoveObject must build a path before StartMove, and each frame then advances the distance
// by speed times game time. The follower is configured while inactive and starts on activation.
// Expected positions are worked out from speed and frame length.
class RunnerMotionTest : public testing_support::SceneFixture {
 protected:
  RunnerMotionTest() {
    runner = scene().CreateObject("Runner");
    move = Spawn<MoveOnPath>("PathInput");
    move->ObjectToMove = &runner->transform();
    move->SetupPlayer(LevelManager::LevelPlayerData());
    LevelManager::Instance()->GameRunning = true;
  }
  engine::GameObject* runner;
  MoveOnPath* move;
};

TEST_F(RunnerMotionTest, FortyUnitsAtEightUnitsPerSecondTakeFiveSeconds) {
  const Vec3 route[] = {{0, 2, -7}, {0, 2, 13}, {0, 2, 33}};
  ASSERT_TRUE(move->MoveObject(route));
  move->StartMove();
  StepSeconds(4.9f);
  EXPECT_TRUE(move->MovingOnPath);
  // 4.9 s at 8 units a second is 39.2 units, so z = 32.2. The 0.2 tolerance is a little more than
  // one frame's travel of about 0.13.
  EXPECT_NEAR(runner->transform().Position().z, -7 + 8 * 4.9f, 0.2f);
  StepSeconds(0.2f);
  // By 5.1 s the distance would be 40.8, beyond the 40-unit route, so the position is clamped to
  // the last point.
  EXPECT_NEAR(runner->transform().Position().z, 33.0f, 1e-3f) << "held at the end";
  StepFrames(2);
  EXPECT_FALSE(move->MovingOnPath) << "the frame after the end stops the motion";
}

TEST_F(RunnerMotionTest, TheRunnerFacesAlongThePathWithoutRoll) {
  const Vec3 route[] = {{0, 2, 0}, {10, 2, 0}};
  ASSERT_TRUE(move->MoveObject(route));
  move->StartMove();
  StepFrames(10);
  EXPECT_NEAR(runner->transform().Forward().x, 1.0f, 1e-3f);
  EXPECT_NEAR(runner->transform().EulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(RunnerMotionTest, BurstAndDodgeAddUpAndUndo) {
  move->ChangeSpeed(1);
  move->ChangeSpeedOnDodge(1);
  // The two boosts together add 10.4 to the base speed of 8. Passing -1 takes off exactly what 1
  // added, so each boost needs its matching undo.
  EXPECT_FLOAT_EQ(move->CurrentLevelData.RunSpeed, 18.4f);
  move->ChangeSpeed(-1);
  move->ChangeSpeedOnDodge(-1);
  EXPECT_FLOAT_EQ(move->CurrentLevelData.RunSpeed, 8.0f);
}

TEST_F(RunnerMotionTest, TheTackleAimIsHeldAtThePathsEnd) {
  const Vec3 route[] = {{0, 2, 0}, {0, 2, 10}};
  ASSERT_TRUE(move->MoveObject(route));
  move->distanceTravelled = 9.0f;
  // 9 travelled plus 3 ahead is 12, past the 10-unit path, so the aim stops at the end.
  const Vec3 aim = move->GetTackleHitPosition(3.0f);
  EXPECT_NEAR(aim.z, 10.0f, 1e-4f);
}

TEST_F(RunnerMotionTest, OnePointBuildsNoPathAndChangesNothing) {
  const Vec3 route[] = {{0, 2, 0}, {0, 2, 10}};
  ASSERT_TRUE(move->MoveObject(route));
  move->distanceTravelled = 4.0f;
  const Vec3 lonely[] = {{5, 2, 5}};
  // A refused route must leave the old one usable: neither the distance travelled nor the 10-unit
  // path is touched.
  EXPECT_FALSE(move->MoveObject(lonely));
  EXPECT_FLOAT_EQ(move->distanceTravelled, 4.0f);
  EXPECT_NEAR(move->pathHolder.Vertices()->Length(), 10.0f, 1e-3f);
}

TEST_F(RunnerMotionTest, AFrozenGameLeavesTheRunnerStanding) {
  const Vec3 route[] = {{0, 2, 0}, {0, 2, 10}};
  ASSERT_TRUE(move->MoveObject(route));
  move->StartMove();
  StepFrames(1);
  runtime.clock.SetTimeScale(0.0f);
  const float z = runner->transform().Position().z;
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(runner->transform().Position().z, z);
}

class LineFollowerTest : public testing_support::SceneFixture {
 protected:
  LineFollower* Make(std::vector<Vec3> points, bool smooth, bool justOnce, float speed) {
    engine::GameObject* lineObject = scene().CreateObject("Line");
    auto* line = lineObject->AddComponent<engine::LineRenderer>();
    line->SetPositions(points);
    engine::GameObject* object = scene().CreateObject("Follower");
    // Inactive while its fields are filled in, so the follower starts with its line, mode and
    // speed already set.
    object->SetActive(false);
    auto* follower = object->AddComponent<LineFollower>();
    follower->lineToFollow = line;
    follower->smooth = smooth;
    follower->justOnce = justOnce;
    follower->speed = speed;
    object->SetActive(true);
    return follower;
  }
};

TEST_F(LineFollowerTest, StraightModeStepsAndSwitchesWhenCloserThanOneStep) {
  LineFollower* f = Make({{0, 0, 1}, {0, 0, 2}}, false, true, 5.0f);
  StepFrames(1, 0.02f);
  EXPECT_NEAR(f->transform().Position().z, 0.1f, 1e-5f);
  // A step is 5 × 0.02 = 0.1, so eight frames reach 0.8. The remaining 0.2 is two steps, too far
  // to switch to the next point.
  StepFrames(7, 0.02f);  // at 0.8: 0.2 away
  EXPECT_EQ(f->CurrentPointIndex(), 0);
  StepFrames(2, 0.02f);  // on the point
  EXPECT_EQ(f->CurrentPointIndex(), 1);
}

TEST_F(LineFollowerTest, ZeroSpeedTurnsTowardsTheFirstPointButNeverMoves) {
  LineFollower* f = Make({{5, 0, 0}, {0, 0, 9}}, false, true, 0.0f);
  // With a step of zero the point is never closer than one step, so the follower keeps turning
  // towards the first one.
  StepFrames(30);
  EXPECT_EQ(f->transform().Position(), Vec3(0.0f));
  EXPECT_NEAR(f->transform().Forward().x, 1.0f, 1e-4f);
}

TEST_F(LineFollowerTest, SmoothModeRoundsTheFirstCornerInNineMovingFrames) {
  const Vec3 p0{0, 0, 0}, p1{10, 0, 0}, p2{10, 0, 10};
  LineFollower* f = Make({p0, p1, p2}, true, false, 5.0f);
  // The corner is a quadratic curve around p0, from the midpoint of p2 and p0, (5, 0, 5), to that
  // of p0 and p1, (5, 0, 0). The last point counts as the one before the first.
  const Vec3 a = (p2 + p0) * 0.5f, b = (p0 + p1) * 0.5f;
  std::vector<Vec3> seen;
  for (int frame = 0; frame < 10; ++frame) {
    StepFrames(1, 0.02f);
    seen.push_back(f->transform().Position());
  }
  for (int i = 1; i <= 9; ++i) {
    // The curve parameter grows by 5 × 0.02 = 0.1 a frame. At u = 0.5 the expected position is
    // (2.5, 0, 1.25).
    const float u = 0.1f * static_cast<float>(i);
    const Vec3 expected = engine::Lerp(engine::Lerp(a, p0, u), engine::Lerp(p0, b, u), u);
    EXPECT_NEAR(glm::distance(seen[static_cast<std::size_t>(i - 1)], expected), 0.0f, 1e-4f) << "frame " << i;
  }
  EXPECT_EQ(seen[9], seen[8]) << "the tenth frame ends the curve without moving";
  EXPECT_EQ(f->CurrentPointIndex(), 1);
}

TEST_F(LineFollowerTest, OnlyTheFirstFiveHundredPointsBecomeWaypoints) {
  std::vector<Vec3> points;
  for (int i = 0; i < 700; ++i) points.push_back({0, 0, static_cast<float>(i)});
  LineFollower* f = Make(points, false, true, 1000.0f);
  // Six hundred frames exceed the 500 waypoints, so even one waypoint per frame is enough to
  // finish.
  StepFrames(600);
  EXPECT_TRUE(f->Completed());
  // Waypoints 0 to 499 are kept, so the follower finishes at z = 499, not at the line's own end at
  // 699.
  EXPECT_NEAR(f->transform().Position().z, 499.0f, 1e-3f);
}

}  // namespace
