// The action camera's events: spotters join its target group and widen the framing, the camera
// pulls back while two or more are framed, and its shake rests after each time it goes live.
#include <gtest/gtest.h>

#include "engine/camera/CameraFollowStage.h"
#include "engine/camera/CameraNoiseStage.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "game/camera/CameraEvents.h"
#include "support/SceneFixture.h"

using engine::Vec3;

namespace {

// Drives the camera events component through a small scene of a runner, two chasers, a target
// group and two virtual cameras. Tests report or withdraw a chaser, or raise a camera's priority,
// then step frames and read the results from the group's radii, the follow stage's offset and the
// noise stage's gain. Those three are the shared state the component writes, so the fixture keeps
// pointers to them. Zoom, radius growth and shake rest are checked against the scaled game clock,
// while the step helpers count unscaled time.
struct Marker final : engine::Component {};

class ActionCameraEventsTest : public testing_support::SceneFixture {
 protected:
  static constexpr float kRunnerRadius = 1.5f;
  static constexpr float kAuthoredGain = 0.6f;
  static constexpr float kSpeed = 10.0f;
  const Vec3 authoredOffset{0.0f, 27.0f, -14.0f};  // 13 units from the wide shot, along z
  // The expected end of the zoom; it is not handed to the component, so it must agree with the
  // component's own wide shot.
  const Vec3 wideOffset{0.0f, 27.0f, -27.0f};

  ActionCameraEventsTest() {
    runner = &Spawn<Marker>("Runner")->transform();
    chaserA = &Spawn<Marker>("ChaserA")->transform();
    chaserB = &Spawn<Marker>("ChaserB")->transform();
    group = Spawn<engine::CameraTargetGroup>("ActionTargetGroup");
    // Added first, the runner holds slot 0, so the chasers take slots 1 and 2 in the order they
    // are spotted.
    group->AddMember(*runner, 1.0f, kRunnerRadius);

    pathCamera = Spawn<engine::VirtualCamera>("PathCamera");
    pathCamera->SetPriority(1);
    actionCamera = Spawn<engine::VirtualCamera>("ActionCamera");
    follow = actionCamera->gameObject().AddComponent<engine::CameraFollowStage>();
    follow->followOffset = authoredOffset;
    noise = actionCamera->gameObject().AddComponent<engine::CameraNoiseStage>();
    noise->amplitudeGain = kAuthoredGain;

    engine::GameObject* object = scene().CreateObject("CameraEvents");
    // Kept inactive until its fields are filled in, so the component has its camera, group and
    // speed by the time it is activated.
    object->SetActive(false);
    events = object->AddComponent<CameraEvents>();
    events->ActionCamera = actionCamera;
    events->ActionTargetGroup = group;
    events->ZoomInOutSpeed = kSpeed;
    object->SetActive(true);
    StepFrames(1);  // the path camera goes live
  }

  // Looks the slot up on each call because a removal shifts later members down. The member must be
  // in the group, since the result is used as an index unchecked.
  float RadiusOf(const engine::Transform& member) const { return group->members[group->FindMember(member)].radius; }
  /// Makes `camera` the live one from the next camera stage on.
  void MakeLive(engine::VirtualCamera& camera) { camera.SetPriority(++topPriority); }

  engine::Transform* runner = nullptr;
  engine::Transform* chaserA = nullptr;
  engine::Transform* chaserB = nullptr;
  engine::CameraTargetGroup* group = nullptr;
  engine::VirtualCamera* pathCamera = nullptr;
  engine::VirtualCamera* actionCamera = nullptr;
  engine::CameraFollowStage* follow = nullptr;
  engine::CameraNoiseStage* noise = nullptr;
  CameraEvents* events = nullptr;
  // Starts level with the path camera's priority, so the first MakeLive already outranks it.
  int topPriority = 1;
};

TEST_F(ActionCameraEventsTest, ASpotterJoinsTheGroupAndItsRadiusGrowsToTwelveInHalfASecond) {
  events->AcceptTargetLookAt(chaserA);
  ASSERT_EQ(group->MemberCount(), 2);
  EXPECT_EQ(group->FindMember(*chaserA), 1);
  EXPECT_EQ(RadiusOf(*chaserA), 0.0f);
  EXPECT_EQ(actionCamera->lookAt.Get(), &group->transform()) << "the camera now faces the group";
  EXPECT_TRUE(events->TargetExists(chaserA));
  EXPECT_TRUE(events->TargetExists(runner)) << "authored members count as framed";
  EXPECT_FALSE(events->TargetExists(chaserB));

  StepSeconds(0.25f);
  // Growth is linear: 12 over half a second is 24 a second, so a quarter of a second gives 6.
  EXPECT_NEAR(RadiusOf(*chaserA), 6.0f, 1e-3f);
  StepSeconds(0.25f);
  // Exact equality, unlike the halfway check: the blend must land on 12 itself, not on a rounded
  // sum of steps.
  EXPECT_EQ(RadiusOf(*chaserA), 12.0f);
  StepSeconds(1.0f);
  EXPECT_EQ(RadiusOf(*chaserA), 12.0f) << "and it holds there";
  EXPECT_EQ(RadiusOf(*runner), kRunnerRadius);
}

TEST_F(ActionCameraEventsTest, ASecondSightingOfAFramedChaserChangesNothing) {
  events->AcceptTargetLookAt(chaserA);
  StepSeconds(0.25f);
  const float halfWay = RadiusOf(*chaserA);

  events->AcceptTargetLookAt(chaserA);
  EXPECT_EQ(group->MemberCount(), 2) << "not listed twice";
  // Compared before another frame runs, so a difference could only come from the repeated call
  // itself.
  EXPECT_EQ(RadiusOf(*chaserA), halfWay) << "the blend was not restarted from 0";
  StepSeconds(0.25f);
  EXPECT_EQ(RadiusOf(*chaserA), 12.0f) << "the first blend finished on its own schedule";

  events->AcceptTargetLookAt(nullptr);
  EXPECT_EQ(group->MemberCount(), 2);
}

TEST_F(ActionCameraEventsTest, AChaserSeenAgainAfterLeavingIsAddedAgainAndGrowsAfresh) {
  for (int visit = 0; visit < 3; ++visit) {
    events->AcceptTargetLookAt(chaserA);
    StepSeconds(0.5f);
    EXPECT_EQ(RadiusOf(*chaserA), 12.0f) << "visit " << visit;
    events->RemoveTargetLookAt(chaserA);
    EXPECT_EQ(group->MemberCount(), 1) << "visit " << visit;
    // Runs frames without the chaser, so anything left over from this visit has a chance to show
    // before the next one.
    StepFrames(2);
  }
  EXPECT_EQ(group->FindMember(*runner), 0) << "the authored runner stays";
  events->RemoveTargetLookAt(chaserB);  // never framed: harmless
  EXPECT_EQ(group->MemberCount(), 1);
}

TEST_F(ActionCameraEventsTest, RemovingAMiddleChaserStopsItsBlendAndEndsTheOneBehindIt) {
  events->AcceptTargetLookAt(chaserA);
  StepFrames(5);
  // Starting B five frames later keeps the radii apart, at roughly 4 for A and 2 for B after the
  // next five frames, so the checks can tell whose blend wrote what.
  events->AcceptTargetLookAt(chaserB);
  StepFrames(5);
  const float bRadius = RadiusOf(*chaserB);
  ASSERT_GT(bRadius, 0.0f);
  ASSERT_LT(bRadius, RadiusOf(*chaserA)) << "both blends are still running";

  events->RemoveTargetLookAt(chaserA);
  ASSERT_EQ(group->FindMember(*chaserB), 1) << "B moved up into A's place";
  // One second outlasts what remained of either half-second blend, so a blend still writing to a
  // slot would have shown by now.
  StepSeconds(1.0f);
  // A's blend, had it kept running, would now be growing B (slot 1); B's own blend found its
  // slot (2) past the end and stopped.
  EXPECT_EQ(RadiusOf(*chaserB), bRadius);
  EXPECT_EQ(RadiusOf(*runner), kRunnerRadius);
}

TEST_F(ActionCameraEventsTest, RemovingTheLastChaserLeavesTheOthersGrowing) {
  events->AcceptTargetLookAt(chaserA);
  StepFrames(5);
  events->AcceptTargetLookAt(chaserB);
  StepFrames(5);
  const float aRadius = RadiusOf(*chaserA);

  events->RemoveTargetLookAt(chaserB);
  EXPECT_EQ(RadiusOf(*chaserA), aRadius) << "removal alone touches no radius";
  // A had run for about ten of its thirty frames; half a second covers the rest. Its slot 1 lies
  // before the removed slot 2 and so does not move.
  StepSeconds(0.5f);
  EXPECT_EQ(RadiusOf(*chaserA), 12.0f);
  EXPECT_EQ(RadiusOf(*runner), kRunnerRadius);
}

TEST_F(ActionCameraEventsTest, TheCameraPullsBackWhileAChaserIsFramedAndReturnsAfter) {
  StepSeconds(1.0f);
  EXPECT_EQ(follow->followOffset, authoredOffset) << "the runner alone keeps the authored offset";

  events->AcceptTargetLookAt(chaserA);
  constexpr int kFramesFor13Units = 78;  // 1.3 s at 60 frames a second
  StepFrames(kFramesFor13Units / 2);
  // 39 frames at 10 units a second cover 39 / 60 * 10 = 6.5 units.
  EXPECT_NEAR(follow->followOffset.z, -14.0f - 6.5f, 1e-3f) << "10 units a second";
  StepFrames(kFramesFor13Units / 2 - 1);
  // After 77 frames about 12.83 units are covered, which leaves 0.17, still above the 0.1 limit;
  // the 78th frame closes the gap.
  EXPECT_GT(glm::length(follow->followOffset - wideOffset), 0.1f) << "13 units need the full 1.3 s";
  StepFrames(1);
  EXPECT_NEAR(glm::length(follow->followOffset - wideOffset), 0.0f, 1e-4f);
  StepSeconds(1.0f);
  EXPECT_EQ(follow->followOffset, wideOffset) << "it stops on the wide shot";

  events->RemoveTargetLookAt(chaserA);
  StepFrames(kFramesFor13Units);
  EXPECT_NEAR(glm::length(follow->followOffset - authoredOffset), 0.0f, 1e-4f);
}

TEST_F(ActionCameraEventsTest, AFrozenGameHoldsTheZoomAndTheRadius) {
  runtime.clock.SetTimeScale(0.0f);
  StepFrames(1);
  events->AcceptTargetLookAt(chaserA);
  // The step counts unscaled time, so a full second of frames runs while game time stands still;
  // hence the exact comparisons.
  StepSeconds(1.0f);
  EXPECT_EQ(follow->followOffset, authoredOffset);
  EXPECT_EQ(RadiusOf(*chaserA), 0.0f);
}

TEST_F(ActionCameraEventsTest, TheShakeRestsForTwoSecondsEachTimeTheActionCameraGoesLive) {
  EXPECT_EQ(noise->amplitudeGain, kAuthoredGain) << "the path camera going live left it alone";

  MakeLive(*actionCamera);
  StepFrames(1);
  EXPECT_EQ(noise->amplitudeGain, 0.0f);
  // Puts the second activation about one second after the first, so the two rests overlap and end
  // about a second apart.
  StepSeconds(1.0f);
  MakeLive(*pathCamera);
  StepFrames(1);
  EXPECT_EQ(noise->amplitudeGain, 0.0f) << "another camera going live changes nothing";
  MakeLive(*actionCamera);
  StepFrames(1);
  EXPECT_EQ(noise->amplitudeGain, 0.0f);

  StepSeconds(1.0f);  // just past 2 s after the first activation
  EXPECT_EQ(noise->amplitudeGain, kAuthoredGain) << "the first activation's rest is over";
  // A value that is neither 0 nor the authored gain, so a write by the pending second rest can be
  // told from no write at all.
  noise->amplitudeGain = 0.3f;  // the runner's moves write the same gain
  StepSeconds(0.9f);
  EXPECT_EQ(noise->amplitudeGain, 0.3f) << "the second rest is not over yet";
  StepSeconds(0.2f);
  EXPECT_EQ(noise->amplitudeGain, kAuthoredGain) << "2 s after the second activation";
}

TEST_F(ActionCameraEventsTest, TheShakeRestsOnGameTime) {
  runtime.clock.SetTimeScale(0.5f);
  MakeLive(*actionCamera);
  // 3.9 real seconds are 1.95 game seconds, just short of the rest; the further 0.2 brings it to
  // 2.05.
  StepSeconds(3.9f);
  EXPECT_EQ(noise->amplitudeGain, 0.0f) << "2 game seconds are 4 real ones at half speed";
  StepSeconds(0.2f);
  EXPECT_EQ(noise->amplitudeGain, kAuthoredGain);
}

TEST_F(ActionCameraEventsTest, AServiceThatIsOffOrGoneHearsNoCameras) {
  events->SetEnabled(false);
  MakeLive(*actionCamera);
  StepFrames(1);
  EXPECT_EQ(noise->amplitudeGain, kAuthoredGain);

  events->SetEnabled(true);
  // Destroyed while enabled, so the destruction itself has to end the listening. The events
  // pointer must not be used after this.
  scene().Destroy(&events->gameObject());
  StepFrames(1);
  // The action camera is already live from the first half, so another has to take over before it
  // can go live again.
  MakeLive(*pathCamera);
  StepFrames(1);
  MakeLive(*actionCamera);
  StepFrames(1);
  EXPECT_EQ(noise->amplitudeGain, kAuthoredGain);
}

}  // namespace
