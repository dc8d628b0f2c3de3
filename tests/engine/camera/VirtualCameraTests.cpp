// Virtual cameras driving the main camera: priorities, blends, notices and the follow, orbit and
// noise stages.
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraFollowStage.h"
#include "engine/camera/CameraNoiseStage.h"
#include "engine/camera/CameraOrbitStage.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "support/SceneFixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::Pair;

namespace {

// Runs virtual cameras against one tagged main camera and reads the outcome from that camera's
// transform and lens, from CameraSystem, and from the notices recorded here. A test makes cameras,
// changes a priority, a target or a stage, then advances fixed steps; the system picks the live
// camera and cuts or blends the main camera to it. The frame that sees a new claim still shows the
// old view unless it is a cut, so blend timings below count from that frame.
struct Subscriber final : Component {
  std::vector<std::pair<std::string, std::string>> notices;
  void Awake() override {
    // The listener is registered with this component as its owner, which ties the captured this to
    // the component's lifetime.
    scene().GetSystem<CameraSystem>().AddActivationListener(*this, [this](VirtualCamera& live, VirtualCamera* previous) {
      // Names are stored as strings, so a notice can be read after its camera is gone. The first
      // activation has no previous camera and arrives with a null pointer.
      notices.emplace_back(live.gameObject().name, previous ? previous->gameObject().name : "none");
    });
  }
};

class VirtualCameraTest : public testing_support::SceneFixture {
 protected:
  // An eighth of a second is exact in binary, so sums of steps reach 0.5, 1 and 2 seconds without
  // rounding drift.
  static constexpr float kStep = 0.125f;

  // The subscriber is spawned before a test makes its cameras, so the very first activation is
  // among its notices.
  VirtualCameraTest() {
    main = Spawn<Camera>("Main Camera");
    main->gameObject().tag = "MainCamera";
    subscriber = Spawn<Subscriber>("Camera Events");
  }

  VirtualCamera* MakeCamera(const char* name, Vec3 position, int priority, float fieldOfView = 60.0f) {
    VirtualCamera* camera = Spawn<VirtualCamera>(name);
    camera->transform().SetPosition(position);
    camera->SetPriority(priority);
    camera->fieldOfView = fieldOfView;
    return camera;
  }

  // Rounds to the nearest whole step: 0.375 s gives 3 frames and 1 s gives 8. Durations should be
  // multiples of kStep, as 0.3 s would run 2 frames, or 0.25 s.
  void Seconds(float seconds) { StepFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }
  CameraSystem& System() { return scene().GetSystem<CameraSystem>(); }
  Vec3 MainPosition() const { return main->transform().Position(); }

  Camera* main = nullptr;
  Subscriber* subscriber = nullptr;
};

TEST_F(VirtualCameraTest, TheHighestPriorityIsLiveAndTiesGoToTheLatestClaim) {
  VirtualCamera* path = MakeCamera("Path", Vec3(0, 30, -10), 0);
  VirtualCamera* action = MakeCamera("Action", Vec3(0, 8, -8), 0);
  struct Step {
    const char* what;
    void (*act)(VirtualCamera& path, VirtualCamera& action);
    const char* live;
  };
  // The steps share the same two cameras and build on one another, so their order matters: "path
  // written 1 again" tests something only because path was raised to 1 just before.
  const Step steps[] = {
      {"both at 0: the one enabled last", [](VirtualCamera&, VirtualCamera&) {}, "Action"},
      {"path raised", [](VirtualCamera& p, VirtualCamera&) { p.SetPriority(1); }, "Path"},
      {"path written 1 again changes nothing", [](VirtualCamera& p, VirtualCamera&) { p.SetPriority(1); }, "Path"},
      {"action raised to tie", [](VirtualCamera&, VirtualCamera& a) { a.SetPriority(1); }, "Action"},
      {"action disabled", [](VirtualCamera&, VirtualCamera& a) { a.SetEnabled(false); }, "Path"},
      {"action enabled again claims the tie", [](VirtualCamera&, VirtualCamera& a) { a.SetEnabled(true); }, "Action"},
      {"action lowered", [](VirtualCamera&, VirtualCamera& a) { a.SetPriority(-5); }, "Path"},
  };
  for (const Step& step : steps) {
    step.act(*path, *action);
    Seconds(kStep);
    // Stops the test here when nothing is live, since the next line reads through the pointer.
    ASSERT_NE(System().LiveCamera(), nullptr) << step.what;
    EXPECT_EQ(System().LiveCamera()->gameObject().name, step.live) << step.what;
    EXPECT_TRUE(System().LiveCamera()->IsLive());
  }
}

TEST_F(VirtualCameraTest, APriorityChangeBlendsInGameTimeAndNotifiesOnce) {
  VirtualCamera* path = MakeCamera("Path", Vec3(0, 30, -10), 1, 50.0f);
  VirtualCamera* action = MakeCamera("Action", Vec3(8, 6, 10), 0, 70.0f);
  Seconds(kStep);
  // The first live camera is cut to.
  EXPECT_EQ(MainPosition(), Vec3(0, 30, -10));
  EXPECT_EQ(main->fieldOfView, 50.0f);

  // Both changes are made before a frame runs, so the system sees one change of live camera and
  // sends one notice.
  path->SetPriority(0);
  action->SetPriority(1);
  Seconds(kStep);
  EXPECT_TRUE(System().IsBlending());
  EXPECT_EQ(MainPosition(), Vec3(0, 30, -10)) << "the blend starts from the old view";
  runtime.clock.SetTimeScale(0.0f);
  Seconds(1.0f);
  EXPECT_EQ(MainPosition(), Vec3(0, 30, -10)) << "a frozen game freezes the blend";
  runtime.clock.SetTimeScale(1.0f);
  // The claim frame and the frozen second added no blend time, so these 8 frames bring it to 1 s
  // of 2. Halfway from (0, 30, -10) to (8, 6, 10) is (4, 18, 0), and the lens is midway between 50
  // and 70.
  Seconds(1.0f);
  // Ease in-out is symmetric: halfway in time is halfway along.
  EXPECT_NEAR(glm::length(MainPosition() - Vec3(4, 18, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(main->fieldOfView, 60.0f, 1e-3f);
  Seconds(1.0f);
  EXPECT_FALSE(System().IsBlending());
  EXPECT_NEAR(glm::length(MainPosition() - Vec3(8, 6, 10)), 0.0f, 1e-4f);
  EXPECT_EQ(main->fieldOfView, 70.0f);
  EXPECT_THAT(subscriber->notices, ElementsAre(Pair("Path", "none"), Pair("Action", "Path")));
}

TEST_F(VirtualCameraTest, ABlendCutShortCarriesOnFromWhereTheViewStands) {
  MakeCamera("Path", Vec3(0, 30, 0), 1);
  VirtualCamera* action = MakeCamera("Action", Vec3(20, 30, 0), 0);
  VirtualCamera* shot = MakeCamera("Shot", Vec3(20, 0, 0), 0);
  Seconds(kStep);
  action->SetPriority(5);
  Seconds(1.0f);
  const Vec3 midBlend = MainPosition();
  shot->SetPriority(10);
  Seconds(kStep);
  EXPECT_EQ(MainPosition(), midBlend);
  Seconds(kStep);
  // One step into a 2 s blend is a sixteenth of the time. The shot lies at least 30 units below,
  // so linear motion would already cover about 1.9; the slow start of the ease keeps it under 0.5.
  EXPECT_LT(glm::length(MainPosition() - midBlend), 0.5f) << "no jump back to the path or action view";
  Seconds(2.0f);
  EXPECT_NEAR(glm::length(MainPosition() - Vec3(20, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, ACameraWithItsOwnBlendInTimeIsReachedInThatTimeAndZeroCutsToIt) {
  MakeCamera("Path", Vec3(0, 30, 0), 1);
  VirtualCamera* boss = MakeCamera("Boss", Vec3(20, 30, 0), 0);
  VirtualCamera* tiles = MakeCamera("Tiles", Vec3(20, 0, 0), 0);
  boss->blendInSeconds = 0.5f;
  tiles->blendInSeconds = 0.0f;
  Seconds(kStep);
  boss->SetPriority(5);
  // Three frames: the first is the claim and adds no time, the other two make 0.25 s of the 0.5 s
  // blend, so x is halfway from 0 to 20.
  Seconds(kStep + 0.25f);
  EXPECT_NEAR(MainPosition().x, 10.0f, 1e-3f) << "halfway in half its own time";
  Seconds(0.25f);
  EXPECT_FALSE(System().IsBlending());
  EXPECT_NEAR(glm::length(MainPosition() - Vec3(20, 30, 0)), 0.0f, 1e-4f);
  tiles->SetPriority(10);
  Seconds(kStep);
  EXPECT_EQ(MainPosition(), Vec3(20, 0, 0)) << "cut";
}

TEST_F(VirtualCameraTest, TheLastLiveCameraGoingAwayLeavesTheMainCameraWhereItIs) {
  VirtualCamera* only = MakeCamera("Only", Vec3(1, 2, 3), 0);
  Seconds(kStep);
  scene().Destroy(&only->gameObject());
  Seconds(1.0f);
  EXPECT_EQ(System().LiveCamera(), nullptr);
  EXPECT_EQ(MainPosition(), Vec3(1, 2, 3));
}

TEST_F(VirtualCameraTest, TheFollowStageKeepsItsOffsetAndTheOrbitTurnsIt) {
  Transform& runner = Spawn<Subscriber>("Runner")->transform();
  runner.SetPosition(Vec3(0, 0, 10));
  VirtualCamera* camera = MakeCamera("Action", Vec3(0), 1);
  camera->follow = &runner;
  camera->lookAt = &runner;
  CameraFollowStage* follow = camera->gameObject().AddComponent<CameraFollowStage>();
  follow->followOffset = Vec3(0, 5, -10);
  Seconds(kStep);
  EXPECT_EQ(camera->transform().Position(), Vec3(0, 5, 0));
  EXPECT_NEAR(glm::length(main->transform().Forward() - glm::normalize(Vec3(0, -5, 10))), 0.0f, 1e-5f);

  // Without damping the camera arrives in the same frame: (3, 0, 40) + (0, 5, -10) = (3, 5, 30).
  runner.SetPosition(Vec3(3, 0, 40));
  Seconds(kStep);
  EXPECT_EQ(MainPosition(), Vec3(3, 5, 30));

  // A quarter turn about world up swings the camera from behind the runner to his left.
  CameraOrbitStage* orbit = camera->gameObject().AddComponent<CameraOrbitStage>();
  // Three whole turns on top of the quarter must make no difference. The offset (0, 5, -10) turns
  // to (-10, 5, 0), which from the runner at (3, 0, 40) gives (-7, 5, 40).
  orbit->horizontalAxis = 90.0f + 360.0f * 3;
  Seconds(kStep);
  EXPECT_NEAR(glm::length(MainPosition() - Vec3(-7, 5, 40)), 0.0f, 1e-3f);

  // Damping closes about two thirds of a jump per time constant.
  orbit->SetEnabled(false);
  follow->damping = 0.5f;
  // Twenty time constants let the swing back from the orbit die out, so what is measured next
  // comes from the runner's jump alone.
  Seconds(10.0f);
  const Vec3 before = camera->transform().Position();
  runner.SetPosition(Vec3(3, 0, 50));
  Seconds(0.5f);
  // The runner jumps 10 units along z, so dividing by 10 gives the fraction covered. After 0.5 s,
  // one time constant, that is 1 - 1/e, about 0.632 or 6.3 units.
  const float covered = (camera->transform().Position().z - before.z) / 10.0f;
  EXPECT_NEAR(covered, 1.0f - std::exp(-1.0f), 0.01f);
}

TEST_F(VirtualCameraTest, NoiseShakesTheViewButNeverTheCamerasOwnTransform) {
  VirtualCamera* camera = MakeCamera("Action", Vec3(0, 10, 0), 1);
  CameraNoiseStage* noise = camera->gameObject().AddComponent<CameraNoiseStage>();
  noise->positionAmplitude = Vec3(0.3f);
  noise->rotationAmplitude = Vec3(2.0f);
  float largestShake = 0.0f;
  for (int i = 0; i < 16; ++i) {
    Seconds(kStep);
    largestShake = std::max(largestShake, glm::length(MainPosition() - Vec3(0, 10, 0)));
    // Compared exactly: the shake is added to the view on its way to the main camera, and writing
    // it back here would let it pile up frame by frame.
    EXPECT_EQ(camera->transform().Position(), Vec3(0, 10, 0));
    EXPECT_EQ(camera->transform().Rotation(), IdentityQuat());
  }
  EXPECT_GT(largestShake, 0.05f);
  // The amplitude bounds each axis separately, so the furthest possible shake is the box's corner,
  // 0.3 * sqrt(3) or about 0.52.
  EXPECT_LE(largestShake, glm::length(Vec3(0.3f)));

  noise->amplitudeGain = 0.0f;
  Seconds(kStep);
  EXPECT_EQ(MainPosition(), Vec3(0, 10, 0));
  EXPECT_EQ(main->transform().Rotation(), IdentityQuat());
}

TEST_F(VirtualCameraTest, AListenerLapsesWithItsOwner) {
  MakeCamera("Path", Vec3(0), 1);
  VirtualCamera* action = MakeCamera("Action", Vec3(1), 0);
  Seconds(kStep);
  // From here on the fixture's subscriber pointer must not be read, which is why the test ends by
  // looking at the live camera and not at the notices.
  scene().Destroy(&subscriber->gameObject());
  Seconds(kStep);
  action->SetPriority(2);
  Seconds(kStep);  // would reach a deleted listener's state if it were still called
  EXPECT_EQ(System().LiveCamera(), action);
}

}  // namespace
