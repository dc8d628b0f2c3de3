// The camera anchors: one glides after the drawn point on the centre line, one follows its
// former parent along the field's length and height.
#include <gtest/gtest.h>

#include "game/camera/CameraFollowPath.h"
#include "game/camera/LockCamera.h"
#include "support/SceneFixture.h"

namespace {

// Steps two camera anchors frame by frame and compares their world positions with hand-worked
// values. The gliding anchor closes a fraction of the remaining distance each frame, so its tests
// allow a tolerance after many frames; the locked one copies height and length at once and is
// compared exactly.
class FollowCameraTest : public testing_support::SceneFixture {
 protected:
  CameraFollowPath* MakeAnchor(engine::Vec3 start, engine::Vec3 offset) {
    engine::GameObject* object = scene().CreateObject("Anchor");
    object->SetActive(false);
    auto* follow = object->AddComponent<CameraFollowPath>();
    // Set before activation, as ResetCamera later returns the anchor to this starting point.
    follow->FollowTargetPos = start;
    follow->offset = offset;
    object->SetActive(true);
    return follow;
  }
};

TEST_F(FollowCameraTest, TheAnchorGlidesTowardsTheDrawnPointButStaysOnTheCentreLine) {
  CameraFollowPath* follow = MakeAnchor({0, 2, 10}, {1, 0, 0});
  follow->FollowTargetPos = {7, 2, 30};
  StepFrames(1);
  EXPECT_EQ(follow->FollowTargetPos.x, 0.0f);
  const engine::Vec3 afterOne = follow->transform().Position();
  EXPECT_NEAR(afterOne.z, 30.0f / 60.0f, 1e-4f) << "a sixtieth of the way at 60 frames a second";
  // Each frame leaves 59/60 of the gap, so after 600 more about 0.00004 of it remains, roughly
  // 0.001 of 30 units.
  StepFrames(600);
  EXPECT_NEAR(follow->transform().Position().x, 1.0f, 1e-3f) << "x only by the offset";
  EXPECT_NEAR(follow->transform().Position().z, 30.0f, 0.01f);

  follow->ResetCamera();
  StepFrames(600);
  EXPECT_NEAR(follow->transform().Position().z, 10.0f, 0.01f) << "a rejected route sends it back";
}

TEST_F(FollowCameraTest, AFrozenGameHoldsTheAnchor) {
  CameraFollowPath* follow = MakeAnchor({0, 2, 10}, {0, 0, 0});
  follow->FollowTargetPos = {0, 2, 40};
  runtime.clock.SetTimeScale(0.0f);
  StepFrames(30);
  EXPECT_EQ(follow->transform().Position(), engine::Vec3(0.0f));
}

TEST_F(FollowCameraTest, TheLockedCameraLeavesItsParentAndKeepsToTheCentreLine) {
  engine::GameObject* runner = scene().CreateObject("Runner");
  runner->transform().localPosition = {5, 2, 30};
  engine::GameObject* camera = scene().CreateObject("Lock", &runner->transform());
  camera->AddComponent<LockCamera>();
  // Checked before any frame runs: adding the component is enough to detach the camera, which must
  // already have its parent by then.
  EXPECT_EQ(camera->transform().Parent(), nullptr);
  StepFrames(1);
  EXPECT_EQ(camera->transform().Position(), engine::Vec3(0, 2, 30));
  runner->transform().localPosition = {-4, 3, 35};
  StepFrames(1);
  EXPECT_EQ(camera->transform().Position(), engine::Vec3(0, 3, 35));
}

}  // namespace
