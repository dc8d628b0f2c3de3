#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraNoiseStage.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Touch.h"
#include "content/scene/RunnerBuilder.h"
#include "game/core/LevelManager.h"
#include "game/path/MoveOnPath.h"
#include "game/player/PlayerAnimationEvents.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerCommand.h"
#include "game/player/PlayerForward.h"
#include "game/player/TrailInput.h"
#include "support/SceneFixture.h"
#include "support/TestTuning.h"
#include "support/EventLog.h"

namespace testing_support {

/// The level's runner (content::BuildRunner from a test tuning: at the origin, a flat jump):
/// `player` is "Runner", what the path carries, `body` his "PlayerBody", `model` his figure with
/// a test controller whose dodge clips fire their events 0.1 s in; a shaking camera, the path
/// motion with level speeds and the swipe input. Touches of finger 0 are pushed frame by frame; the
/// game's events are recorded.
class RunnerFixture : public SceneFixture {
 protected:
  static constexpr float kCameraShake = 0.7f;
  static constexpr engine::Vec2 kCentre{195.0f, 422.0f};

  RunnerFixture() {
    tuning.NameLayers(scene());
    scene().Build([&] {
      camera = scene().CreateObject("ActionCamera")->AddComponent<engine::VirtualCamera>();
      rig = content::BuildRunner(scene(), tuning.Child("runner"));
      content::ShakeCameraWithRunner(rig, *camera, tuning.Child("runner"));
      rig.figureAnimator->controller = MakeController();
    });
    root = rig.root;
    player = rig.root;
    body = &rig.body->gameObject();
    model = &rig.figureAnimator->gameObject();
    animator = rig.figureAnimator;
    noise = camera->gameObject().GetComponent<engine::CameraNoiseStage>();
    forward = rig.forward;
    playerAnimator = rig.animator;
    command = rig.root->GetComponent<PlayerCommand>();
    swipes = rig.swipes;
    swipes->SetEnabled(true);

    move = Spawn<MoveOnPath>("PathInput");
    move->ObjectToMove = &player->transform();
    move->SetupPlayer(LevelManager::LevelPlayerData());
    StepFrames(1);
  }

  /// The level's runner standing at the origin, with a flat jump and a gentler camera shake.
  static TestTuning MakeTuning() {
    TestTuning made;
    nlohmann::json& runner = made.json["runner"];
    runner["start"] = {0.0f, 0.0f, 0.0f};
    runner["jumpCurve"] = nlohmann::json::array({{0.0f, 0.0f, 0.0f, 0.0f}, {0.4f, 0.0f, 0.0f, 0.0f}, {0.7f, 0.0f, 0.0f, 0.0f}});
    runner["cameraShake"]["gain"] = kCameraShake;
    return made;
  }

  /// Idle and run, and a dodge clip per side of 0.6 s with its event 0.1 s in.
  static std::shared_ptr<engine::AnimatorController> MakeController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddBool("Idle", true);
    for (const char* trigger : {"DodgeRight", "DodgeLeft", "Run", "Jump", "Shoot"}) controller->AddTrigger(trigger);
    controller->AddState("Run", nullptr);
    for (const char* side : {"Right", "Left"}) {
      auto clip = std::make_shared<engine::AnimationClip>();
      clip->name = std::string("Dodge") + side;
      clip->lengthSeconds = 0.6f;
      clip->AddEvent(0.1f, std::string("CommandDodge") + side);
      controller->AddState(clip->name, clip);
      controller->AddTransition("Any", clip->name).conditions = {engine::AnimatorCondition::Trigger(clip->name)};
      auto& back = controller->AddTransition(clip->name, "Run");
      back.hasExitTime = true;
    }
    return controller;
  }

  engine::Touch Finger(engine::TouchPhase phase, engine::Vec2 at, int fingerId = 0) {
    return {fingerId, phase, at, {0.0f, 0.0f}};
  }
  void Frame(std::vector<engine::Touch> touches) { driver.StepFrame(kFrame, std::move(touches)); }
  void Down(engine::Vec2 at = kCentre) { Frame({Finger(engine::TouchPhase::Began, at)}); }
  void Hold(engine::Vec2 at = kCentre) { Frame({Finger(engine::TouchPhase::Stationary, at)}); }
  void Lift(engine::Vec2 at) { Frame({Finger(engine::TouchPhase::Ended, at)}); }
  /// Down at the centre, one held frame, lift `by` pixels away.
  void Swipe(engine::Vec2 by) {
    Down();
    Hold();
    Lift(kCentre + by);
  }

  float TimeScale() const { return runtime.clock.TimeScale(); }
  bool SwipesOpen() const { return swipes->CanHaveInput; }

  std::vector<nlohmann::json> Events(const std::string& name) const { return events.Named(name); }

  const TestTuning tuning = MakeTuning();
  testing_support::EventLog events{runtime};
  content::RunnerRig rig;
  engine::VirtualCamera* camera = nullptr;
  engine::GameObject* root = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* body = nullptr;
  engine::GameObject* model = nullptr;
  engine::Animator* animator = nullptr;
  engine::CameraNoiseStage* noise = nullptr;
  PlayerForward* forward = nullptr;
  PlayerAnimator* playerAnimator = nullptr;
  PlayerCommand* command = nullptr;
  MoveOnPath* move = nullptr;
  TrailInput* swipes = nullptr;
};

}  // namespace testing_support
