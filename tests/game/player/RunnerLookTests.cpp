// What dresses the runner: the marker that turns to the danger colour while chasers attack, and
// the particle effects that keep one tilt whatever way he runs.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/PlayerActionArea.h"
#include "game/player/PlayerVFX.h"
#include "support/SceneFixture.h"

using engine::Vec3;

namespace {

// Holds a marker, the area that colours it and two chasers. The listener keeps the "on" flag of
// each DangerArea event in order, so a test can check how often the state flipped as well as the
// colour it ended on.
class ActionAreaTest : public testing_support::SceneFixture {
 protected:
  ActionAreaTest() {
    marker = Spawn<engine::SpriteRenderer>("Marker");
    area = Spawn<PlayerActionArea>("PlayerActionArea");
    area->AreaSprite = marker;
    area->EmptyArea = {1, 1, 1, 0.5f};
    area->DangerArea = {1, 0, 0, 0.8f};
    // The marker starts in the no-danger colour, so the first frame has nothing to change and no
    // event is expected from it.
    marker->color = area->EmptyArea;
    runtime.events.AddListener([this](std::string_view name, const nlohmann::json& fields) {
      if (name == "DangerArea") dangerEvents.push_back(fields["on"].get<bool>());
    });
  }
  bool ShowsDanger() const { return engine::NearlyEqual(marker->color, area->DangerArea); }

  engine::SpriteRenderer* marker;
  PlayerActionArea* area;
  std::vector<bool> dangerEvents;
  // These initializers run before the constructor's body, so both chasers exist by the time the
  // marker and the area are spawned.
  engine::Transform& first = scene().CreateObject("Chaser1")->transform();
  engine::Transform& second = scene().CreateObject("Chaser2")->transform();
};

TEST_F(ActionAreaTest, TheMarkerShowsDangerUntilTheLastAttackerWithdraws) {
  StepFrames(1);
  EXPECT_FALSE(ShowsDanger());
  EXPECT_TRUE(dangerEvents.empty()) << "the authored colour already shows no danger";

  area->AcceptChaser(&first);
  area->AcceptChaser(&second);
  area->AcceptChaser(&first);  // listed once
  StepFrames(1);
  EXPECT_TRUE(ShowsDanger());
  area->RemoveChaser(&first);
  StepFrames(1);
  EXPECT_TRUE(ShowsDanger()) << "the second still attacks";
  area->RemoveChaser(&first);  // not listed any more: nothing changes
  // Asked without stepping a frame: the list answers at once, while the colour is only checked
  // after a step.
  EXPECT_FALSE(area->IsActionAreaEmpty());
  area->RemoveChaser(&second);
  StepFrames(1);
  EXPECT_FALSE(ShowsDanger());
  // Three accepts and three removals give just two events: one when the first chaser is listed,
  // one when the last is gone.
  EXPECT_EQ(dangerEvents, (std::vector<bool>{true, false}));
}

// The destroyed chaser never gets a RemoveChaser call, so the area has to drop him by itself.
TEST_F(ActionAreaTest, AChaserThatIsGoneCountsAsWithdrawn) {
  area->AcceptChaser(&first);
  StepFrames(1);
  ASSERT_TRUE(ShowsDanger());
  scene().CreateObject("Keep");  // the frame's destruction must not take the marker
  marker->Destroy(&first.gameObject());
  StepFrames(2);
  EXPECT_FALSE(ShowsDanger());
}

// The effects object is a child of the runner, so his yaw would carry over to it if PlayerVFX did
// not counter it.
class RunnerEffectsTest : public testing_support::SceneFixture {
 protected:
  RunnerEffectsTest() {
    runner = scene().CreateObject("Runner");
    engine::GameObject* effects = scene().CreateObject("Effects", &runner->transform());
    effects->transform().localPosition = {0, 1, 0};
    vfx = effects->AddComponent<PlayerVFX>();
    vfx->_airParticles = System("AirParticles", effects);
    vfx->_focusedSparks = System("FocusedSparks", effects);
    vfx->_JumpParticles = System("JumpParticles", effects);
    vfx->_landSmokes = System("LandSmokes", effects);
  }
  engine::ParticleSystem* System(const char* name, engine::GameObject* parent) {
    engine::GameObject* object = scene().CreateObject(name, &parent->transform());
    auto* system = object->AddComponent<engine::ParticleSystem>();
    // With no start on waking, a system found playing was started by a PlayerVFX call.
    system->playOnAwake = false;
    return system;
  }
  static bool Active(const engine::Ref<engine::ParticleSystem>& system) { return system->gameObject().ActiveSelf(); }

  engine::GameObject* runner;
  PlayerVFX* vfx;
};

TEST_F(RunnerEffectsTest, SparksPlayAndPushTheJumpParticlesAsideAndGoWhenSwitchedOff) {
  vfx->PlayJumpParticles(true);
  EXPECT_TRUE(vfx->_JumpParticles->IsPlaying());
  vfx->PlayHookSparks(true);
  EXPECT_FALSE(Active(vfx->_JumpParticles)) << "even while it plays";
  EXPECT_TRUE(vfx->_airParticles->IsPlaying());
  EXPECT_TRUE(vfx->_focusedSparks->IsPlaying());
  vfx->PlayHookSparks(false);
  EXPECT_FALSE(Active(vfx->_airParticles));
  EXPECT_FALSE(Active(vfx->_focusedSparks));
  vfx->PlayLandSmokes();
  EXPECT_TRUE(vfx->_landSmokes->IsPlaying());
}

TEST_F(RunnerEffectsTest, AfterTheLevelTheSwitchOffCallsLeaveTheEffectsActive) {
  vfx->PostLevel = true;
  // Sparks come before the jump particles here because switching sparks on deactivates the jump
  // particles; the other way round, the last check would fail.
  vfx->PlayHookSparks(true);
  vfx->PlayJumpParticles(true);
  vfx->PlayHookSparks(false);
  vfx->PlayJumpParticles(false);
  EXPECT_TRUE(Active(vfx->_airParticles));
  EXPECT_TRUE(Active(vfx->_focusedSparks));
  EXPECT_TRUE(Active(vfx->_JumpParticles));
}

TEST_F(RunnerEffectsTest, TheEffectsKeepTheirTiltAndNoYawWhateverTheRunnersHeading) {
  for (float heading : {0.0f, 90.0f, 200.0f, 315.0f}) {
    runner->transform().SetEulerAngles({0.0f, heading, 0.0f});
    StepFrames(1);
    const Vec3 euler = vfx->transform().EulerAngles();
    EXPECT_NEAR(euler.x, 22.62f, 0.01f) << heading;
    // An angle just below zero can read as nearly 360, so the distance to zero is taken both ways
    // round: 359.9995 gives 0.0005, which is within the tolerance.
    EXPECT_NEAR(std::min(euler.y, 360.0f - euler.y), 0.0f, 1e-3f) << heading;
    EXPECT_NEAR(std::min(euler.z, 360.0f - euler.z), 0.0f, 1e-3f) << heading;
  }
}

}  // namespace
