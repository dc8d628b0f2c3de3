#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/CameraFollowStage.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Touch.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/arena/PostLevelGroundMult.h"
#include "game/core/LevelManager.h"
#include "game/core/PhaseSwitcher.h"
#include "game/core/PhysicsLayer.h"
#include "game/finalhit/AiBoss.h"
#include "game/finalhit/BallScaler.h"
#include "game/finalhit/FinalBossUI.h"
#include "game/path/MoveOnPath.h"
#include "game/player/PlayerAnimationEvents.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerControls.h"
#include "game/player/TrailInput.h"
#include "content/scene/BossBuilder.h"
#include "content/scene/RunnerBuilder.h"
#include "support/SceneFixture.h"
#include "support/TestTuning.h"

namespace testing_support {

/// The final hit on a small field. The level's services (the level manager, the phase switcher
/// with its shot and post-level cameras, the path motion, the swipe input) run a started level.
/// The runner is the level's own (content::BuildRunner from the test tuning): `player` is his
/// figure's model with its Animator and PlayerAnimationEvents, `hand` the right hand that
/// carries the "Ball", which BallScaler owns and grows evenly. A row of
/// tiles ×1, ×2, ... lies along +z on its own layer, `kTileLength` each, the first centred at
/// `kFirstTileZ`. The final-hit panel with FinalBossUI waits inactive. Bosses are built by the
/// test: a jointed one of pelvis, legs, head and a cape, or a loose one of free floating parts.
/// Every game event is recorded with the real and game time it was sent at.
class FinalHitFixture : public SceneFixture {
 protected:
  // The level's tuning, but the ball grows evenly, so its size can be read off at given times.
  static testing_support::TestTuning MakeTuning() {
    testing_support::TestTuning made;
    made.json["finalHit"]["scaleUpType"] = "Linear";
    return made;
  }
  const testing_support::TestTuning tuning = MakeTuning();
  const int kAiChar = tuning.Layer("AiChar");
  const int kTiles = tuning.Layer("Tiles");
  static constexpr float kTileLength = 2.0f;
  static constexpr float kTileWidth = 6.0f;
  static constexpr float kFirstTileZ = 20.0f;
  static constexpr float kBossZ = 20.0f;
  static constexpr float kPartKg = 1.0f;

  struct Event {
    std::string name;
    nlohmann::json fields;
    double realtime = 0.0;
    double gameTime = 0.0;
  };

  FinalHitFixture() {
    listener = runtime.events.AddListener([this](std::string_view name, const nlohmann::json& fields) {
      events.push_back({std::string(name), fields, runtime.clock.Realtime(), runtime.clock.Time()});
    });
    tuning.NameLayers(scene());
    scene().Build([&] {
      BuildServices();
      BuildRunner();
      switcher->TrailInput = rig.swipes;
    });
    StepFrames(1);  // the level starts
    events.clear();
  }
  ~FinalHitFixture() override { runtime.events.RemoveListener(listener); }

  /// Tiles ×1 to ×`count` along +z, on the tile layer, hidden until revealed.
  void LayTiles(int count = 70) {
    scene().Build([&] {
      for (int mult = 1; mult <= count; ++mult) {
        engine::GameObject* tile = scene().CreateObject("PostLevel_" + std::to_string(mult));
        tile->layer = kTiles;
        tile->transform().localPosition = {0.0f, -0.1f, TileZ(mult)};
        tile->AddComponent<engine::BoxCollider>()->size = {kTileWidth, 0.2f, kTileLength};
        tile->AddComponent<PostLevelGroundMult>()->Mult = mult;
        tiles.push_back(tile);
      }
    });
  }
  static float TileZ(int mult) { return kFirstTileZ + kTileLength * static_cast<float>(mult - 1); }

  /// The authored boss: "Boss" (AiBoss, Animator) > "Pelvis" > "Legs", "Head" (jointed to the
  /// pelvis) and the "Cape" worn on the pelvis (tagged "Cloth", a trigger hull); "HitPoint" and
  /// the "BossCamera" beside the pelvis. Stands on the first tile.
  AiBoss& JointedBoss() {
    return BuildBoss([&](engine::GameObject& root) {
      pelvis = &Part("Pelvis", root, {0.0f, 1.2f, 0.0f});
      legs = &Part("Legs", pelvis->gameObject(), {0.0f, -0.8f, 0.0f});
      head = &Part("Head", pelvis->gameObject(), {0.0f, 0.8f, 0.0f});
      Join(*legs, *pelvis);
      Join(*head, *pelvis);
      engine::GameObject* cape = scene().CreateObject("Cape", &pelvis->transform());
      cape->tag = "Cloth";
      cape->layer = kAiChar;
      cape->transform().localPosition = {0.0f, 0.0f, -0.4f};
      cloth = cape->AddComponent<engine::Rigidbody>();
      auto* hull = cape->AddComponent<engine::MeshCollider>();
      for (float x : {-0.2f, 0.2f}) {
        for (float y : {-0.2f, 0.2f}) {
          for (float z : {-0.05f, 0.05f}) hull->points.push_back({x, y, z});
        }
      }
      hull->isTrigger = true;
      return std::vector<engine::Ref<engine::Transform>>{&cape->transform()};
    });
  }
  /// A boss of `count` free parts, spaced 0.7 apart along x, floating without gravity, so their
  /// speeds stay what the test gives them.
  AiBoss& LooseBoss(int count) {
    return BuildBoss([&](engine::GameObject& root) {
      for (int i = 0; i < count; ++i) {
        engine::Rigidbody& part = Part(("Part" + std::to_string(i)).c_str(), root, {0.7f * static_cast<float>(i), 5.0f, 0.0f});
        part.useGravity = false;
        part.angularDrag = 0.0f;
        loose.push_back(&part);
      }
      pelvis = loose.front();
      return std::vector<engine::Ref<engine::Transform>>{};
    });
  }

  /// The virtual camera the player sees through, as the last frame's camera stage picked it.
  engine::VirtualCamera* LiveCamera() { return scene().GetSystem<engine::CameraSystem>().LiveCamera(); }

  /// The events named `name`, in order.
  std::vector<Event> Named(const std::string& name) const {
    std::vector<Event> found;
    for (const Event& e : events) {
      if (e.name == name) found.push_back(e);
    }
    return found;
  }
  /// Runs frames until an event named `name` has been sent (at most `seconds` of real time).
  bool StepUntilEvent(const std::string& name, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
      if (!Named(name).empty()) return true;
      StepFrames(1);
    }
    return !Named(name).empty();
  }
  /// One frame with these fingers on the screen.
  void Frame(std::vector<engine::Touch> fingers) { driver.StepFrame(kFrame, std::move(fingers)); }
  static engine::Touch Finger(int id, engine::TouchPhase phase) { return {id, phase, {200.0f, 400.0f}, {0.0f, 0.0f}}; }

  PhaseSwitcher* phases() { return PhaseSwitcher::Instance(); }

  std::vector<Event> events;
  int listener = 0;

  content::RunnerRig rig;
  PhaseSwitcher* switcher = nullptr;
  engine::GameObject* runner = nullptr;
  engine::GameObject* player = nullptr;
  engine::Animator* runnerAnimator = nullptr;
  PlayerAnimationEvents* shotEvents = nullptr;
  engine::Transform* hand = nullptr;
  engine::Transform* ball = nullptr;
  BallScaler* scaler = nullptr;
  engine::GameObject* panel = nullptr;
  FinalBossUI* tapWindow = nullptr;
  engine::VirtualCamera* shootCamera = nullptr;
  engine::VirtualCamera* postLevelCamera = nullptr;
  std::vector<engine::GameObject*> tiles;

  AiBoss* boss = nullptr;
  engine::Animator* bossAnimator = nullptr;
  engine::Transform* hitPoint = nullptr;
  engine::VirtualCamera* bossCamera = nullptr;
  engine::Rigidbody* pelvis = nullptr;
  engine::Rigidbody* legs = nullptr;
  engine::Rigidbody* head = nullptr;
  engine::Rigidbody* cloth = nullptr;
  std::vector<engine::Rigidbody*> loose;

 private:
  static std::shared_ptr<engine::AnimatorController> Controller(std::initializer_list<const char*> bools,
                                                                std::initializer_list<const char*> triggers) {
    auto made = std::make_shared<engine::AnimatorController>();
    for (const char* name : bools) made->AddBool(name);
    for (const char* name : triggers) made->AddTrigger(name);
    made->AddState("Idle", nullptr);
    return made;
  }
  static engine::VirtualCamera* Camera(engine::Scene& scene, const char* name) {
    return scene.CreateObject(name)->AddComponent<engine::VirtualCamera>();
  }

  void BuildServices() {
    scene().CreateObject("PhysicsLayer")->AddComponent<PhysicsLayer>();
    scene().CreateObject("LevelManager")->AddComponent<LevelManager>();
    switcher = scene().CreateObject("PhaseSwitcher")->AddComponent<PhaseSwitcher>();
    shootCamera = Camera(scene(), "ShootCamera");
    shootCamera->gameObject().AddComponent<engine::CameraFollowStage>()->followOffset = {4.0f, 2.0f, -3.0f};
    postLevelCamera = Camera(scene(), "PostLevelCamera");
    switcher->shootCamera = shootCamera;
    switcher->postLevelCamera = postLevelCamera;
    panel = scene().CreateObject("FinalBossPanel");
    panel->SetActive(false);
    tapWindow = panel->AddComponent<FinalBossUI>();
  }

  /// The level's own runner and ball scaler, from the test tuning.
  void BuildRunner() {
    rig = content::BuildRunner(scene(), tuning.Child("runner"));
    runner = rig.root;
    player = &rig.animationEvents->gameObject();
    runnerAnimator = rig.figureAnimator;
    shotEvents = rig.animationEvents;
    hand = rig.hand;
    ball = rig.ball;
    scaler = &content::BuildBallScaler(scene(), tuning.Child("finalHit"), *runner);
    scene().CreateObject("PathInput")->AddComponent<MoveOnPath>()->ObjectToMove = &runner->transform();
  }

  engine::Rigidbody& Part(const char* name, engine::GameObject& parent, engine::Vec3 at) {
    engine::GameObject* object = scene().CreateObject(name, &parent.transform());
    object->layer = kAiChar;
    object->transform().localPosition = at;
    object->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->mass = kPartKg;
    return *body;
  }
  static void Join(engine::Rigidbody& child, engine::Rigidbody& parent) {
    child.gameObject().AddComponent<engine::CharacterJoint>()->connectedBody = &parent;
  }

  AiBoss& BuildBoss(const std::function<std::vector<engine::Ref<engine::Transform>>(engine::GameObject&)>& addParts) {
    scene().Build([&] {
      engine::GameObject* root = scene().CreateObject("Boss");
      root->transform().localPosition = {0.0f, 0.0f, kBossZ};
      root->transform().SetForward({0.0f, 0.0f, -1.0f});
      bossAnimator = root->AddComponent<engine::Animator>();
      bossAnimator->controller = Controller({"CanSeePlayer"}, {"Tackle"});
      boss = root->AddComponent<AiBoss>();
      boss->_clothes = addParts(*root);
      hitPoint = &scene().CreateObject("HitPoint", &root->transform())->transform();
      hitPoint->localPosition = {0.0f, 1.5f, 0.0f};
      bossCamera = scene().CreateObject("BossCamera", &root->transform())->AddComponent<engine::VirtualCamera>();
      boss->pelvis = pelvis;
      boss->hitPoint = hitPoint;
      boss->bossCamera = bossCamera;
      boss->postLevelLayerMask = 1u << kTiles;
    });
    return *boss;
  }
};

}  // namespace testing_support
