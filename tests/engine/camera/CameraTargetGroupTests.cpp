// A camera target group: its indexed members, its weighted centre and the lens that frames it.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/platform/Log.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Checks a target group from three sides: its list of members, the centre and bounding radius
// worked out from them, and the lens of a camera that looks at it. The fixture spawns a fresh
// group for each test, and Member places the objects whose transforms are then handed to
// AddMember. Edits to the list can be read back at once, while the group's position and the main
// camera's field of view are read after StepFrames has run a frame.
struct Marker final : Component {};

class CameraTargetGroupTest : public testing_support::SceneFixture {
 protected:
  CameraTargetGroupTest() { group = Spawn<CameraTargetGroup>("Action Group"); }

  Transform& Member(const char* name, Vec3 position) {
    Transform& t = Spawn<Marker>(name)->transform();
    t.SetPosition(position);
    return t;
  }

  CameraTargetGroup* group = nullptr;
};

TEST_F(CameraTargetGroupTest, RemovalByIndexOrTransformClosesTheGap) {
  Transform& runner = Member("Runner", Vec3(0));
  Transform& a = Member("A", Vec3(1));
  Transform& b = Member("B", Vec3(2));
  Transform& c = Member("C", Vec3(3));
  Transform& stranger = Member("Stranger", Vec3(4));
  EXPECT_EQ(group->AddMember(runner, 1.0f, 0.0f), 0);
  EXPECT_EQ(group->AddMember(a, 1.0f, 0.0f), 1);
  EXPECT_EQ(group->AddMember(b, 1.0f, 5.0f), 2);
  EXPECT_EQ(group->AddMember(c, 1.0f, 7.0f), 3);

  // Indices are positions in the list, not lasting handles: with A gone from 1, B moves from 2 to
  // 1 and C from 3 to 2.
  EXPECT_TRUE(group->RemoveMemberAt(1));
  EXPECT_EQ(group->MemberCount(), 3);
  EXPECT_EQ(group->FindMember(b), 1);
  EXPECT_EQ(group->FindMember(c), 2);
  EXPECT_EQ(group->members[1].radius, 5.0f) << "B moved up with its own radius";
  EXPECT_EQ(group->FindMember(a), -1);

  EXPECT_FALSE(group->RemoveMember(stranger));
  EXPECT_TRUE(group->RemoveMember(runner));
  EXPECT_EQ(group->FindMember(b), 0);
  EXPECT_EQ(group->FindMember(c), 1);

  int warnings = 0;
  Log::SetSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
  // Two members are left at 0 and 1, so 3 and -1 both fall outside the list; each call returns
  // false, logs one warning and leaves the count alone.
  EXPECT_FALSE(group->RemoveMemberAt(3));
  EXPECT_FALSE(group->RemoveMemberAt(-1));
  Log::ResetSink();
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(group->MemberCount(), 2);
}

TEST_F(CameraTargetGroupTest, TheGroupStandsAtTheWeightedCentreOfWhatCounts) {
  Transform& runner = Member("Runner", Vec3(0, 0, 0));
  Transform& chaser = Member("Chaser", Vec3(10, 0, 0));
  Transform& doomed = Member("Doomed", Vec3(-50, 0, 0));
  group->AddMember(runner, 1.0f, 1.0f);
  group->AddMember(chaser, 3.0f, 4.0f);
  group->AddMember(doomed, 1.0f, 0.0f);
  // A weight of 0 must keep a member out of the radius as well as the centre: counted, this one,
  // 90 units up, would push the radius to about 90.
  group->AddMember(Member("Weightless", Vec3(0, 90, 0)), 0.0f, 0.0f);
  scene().Destroy(&doomed.gameObject());
  StepFrames(2);
  EXPECT_EQ(group->MemberCount(), 4) << "a gone member keeps its place";
  // Only the runner and the chaser count: (1 * 0 + 3 * 10) / (1 + 3) = 7.5. With the destroyed
  // member still weighing in, x would be (30 - 50) / 5 = -4.
  EXPECT_NEAR(glm::length(group->transform().Position() - Vec3(7.5f, 0, 0)), 0.0f, 1e-5f);
  // The runner, 7.5 from the centre with radius 1, reaches further than the chaser (2.5 + 4).
  EXPECT_NEAR(group->BoundingRadius(), 8.5f, 1e-5f);

  chaser.SetPosition(Vec3(10, 0, 20));
  StepFrames(1);
  EXPECT_NEAR(glm::length(group->transform().Position() - Vec3(7.5f, 0, 15)), 0.0f, 1e-5f);
}

TEST_F(CameraTargetGroupTest, ACameraLookingAtTheGroupWidensUntilItsSphereFits) {
  runtime.screen = {390, 844};
  Camera* main = Spawn<Camera>("Main Camera");
  main->gameObject().tag = "MainCamera";
  VirtualCamera* camera = Spawn<VirtualCamera>("ActionCamera");
  camera->transform().SetPosition(Vec3(0, 27, -27));
  camera->fieldOfView = 40.0f;
  camera->lookAt = &group->transform();
  Transform& runner = Member("Runner", Vec3(0));
  group->AddMember(runner, 1.0f, 0.0f);
  StepFrames(1);
  EXPECT_EQ(main->fieldOfView, 40.0f) << "a group of one point needs no widening";

  // The camera stands about 38.2 from the group. At 40 degrees the portrait screen's half width
  // spans about 9.6 degrees; radius 2 needs 3.0 and fits, radius 12 needs 18.3 and does not.
  const float distance = glm::length(Vec3(0, 27, -27));
  const float aspect = 390.0f / 844.0f;
  struct Case {
    float radius;
    bool widened;
  };
  for (const Case c : {Case{2.0f, false}, Case{12.0f, true}, Case{20.0f, true}}) {
    group->members[0].radius = c.radius;
    StepFrames(1);
    // The narrow, horizontal side of the portrait screen must hold the sphere's silhouette.
    const float halfWidthAngle = std::atan(aspect * std::tan(glm::radians(main->fieldOfView) * 0.5f));
    const float silhouette = std::asin(c.radius / distance);
    EXPECT_GE(halfWidthAngle, silhouette - 1e-4f) << c.radius;
    if (c.widened) {
      EXPECT_NEAR(halfWidthAngle, silhouette, 1e-3f) << "just wide enough: " << c.radius;
      EXPECT_GT(main->fieldOfView, 40.0f);
    } else {
      EXPECT_EQ(main->fieldOfView, 40.0f) << c.radius;
    }
  }
  // A radius beyond the camera's distance puts the camera inside the sphere, where no angle can
  // frame it, so the lens stops at its maximum.
  group->members[0].radius = 500.0f;
  StepFrames(1);
  EXPECT_EQ(main->fieldOfView, camera->maxFieldOfView);
}

}  // namespace
