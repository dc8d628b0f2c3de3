#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/core/GameObject.h"
#include "engine/path/BezierPath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ai/AiAnimationEvent.h"
#include "game/ai/AiAnimator.h"
#include "game/ai/AiBrain.h"
#include "game/ai/AiData.h"
#include "game/ai/AiFieldOfView.h"
#include "game/ai/AiFollow.h"
#include "game/camera/CameraEvents.h"
#include "game/core/PhysicsLayer.h"
#include "game/path/MoveOnPath.h"
#include "game/player/PlayerActionArea.h"
#include "game/player/PlayerForward.h"
#include "content/characters/HumanoidLookTuning.h"
#include "content/scene/ChaserBuilder.h"
#include "support/SceneFixture.h"
#include "support/TestTuning.h"
#include "support/EventLog.h"

namespace testing_support {

/// Chasers on an empty field with a runner to watch. The runner: "Player" (PlayerForward) >
/// "Body" (what the chasers see: his position and facing) > "Pelvis", a small kinematic ball
/// tagged "PlayerPelvis". A chaser as the level authors one: "Chaser" (AiBrain, AiFieldOfView
/// with its trigger sphere, AiFollow, AiAnimator) > "Model" (Animator, AiAnimationEvent) >
/// "Base HumanPelvis" (kinematic body on "AiChar"). The chasers' controller knows the four
/// parameters, and its jump clip fires "RotationOnJump" 0.1 s and "DisablePelvisCollider" 0.2 s
/// in. The action camera's group, the danger area and the path service are there; the game's
/// events are recorded.
class ChaserFixture : public SceneFixture {
 public:
  /// Where chasers stand once placed (the field of view's placement height).
  static constexpr float kGround = AiFieldOfView::kPlacementHeight;

 protected:
  const testing_support::TestTuning tuning;
  const content::HumanoidLook look = content::ReadHumanoidLook(tuning.Child("characters").Child("chaser"));
  const int kPlayerCharLayer = tuning.Layer("PlayerChar");
  const int kAiCharLayer = tuning.Layer("AiChar");

  struct Chaser {
    engine::GameObject* root = nullptr;
    AiBrain* brain = nullptr;
    AiFieldOfView* sight = nullptr;
    AiFollow* follow = nullptr;
    AiAnimator* animator = nullptr;
    engine::SphereCollider* sphere = nullptr;
    engine::GameObject* model = nullptr;
    engine::Animator* controller = nullptr;
    engine::GameObject* pelvis = nullptr;

    engine::Vec3 Position() const { return root->transform().Position(); }
    engine::Vec3 Forward() const { return root->transform().Forward(); }
  };

  /// `withRoster`: an AiData of its own (default tuning: the easy preset); a test that builds
  /// its own roster passes false.
  explicit ChaserFixture(bool withRoster = true) {
    tuning.NameLayers(scene());

    player = scene().CreateObject("Player");
    body = scene().CreateObject("Body", &player->transform());
    runnerPelvis = scene().CreateObject("Pelvis", &body->transform());
    runnerPelvis->tag = "PlayerPelvis";
    runnerPelvis->layer = kPlayerCharLayer;
    runnerPelvis->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    runnerPelvis->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    player->AddComponent<PlayerForward>()->playerBody = &body->transform();
    PlaceRunner(kFarAway);

    move = Spawn<MoveOnPath>("PathInput");
    move->ObjectToMove = &player->transform();
    group = Spawn<engine::CameraTargetGroup>("ActionTargetGroup");
    Spawn<CameraEvents>("CameraEvents")->ActionTargetGroup = group;
    if (withRoster) data = Spawn<AiData>("AiData");
  }

  /// A chaser authored at `at`, built and woken as a scene builds it (its parts find each other
  /// at creation); it is placed before its first frame. Under `parent` when given.
  Chaser AddChaser(engine::Vec3 at, float sightRange = 20.0f, float placementCube = 0.0f,
                   engine::Transform* parent = nullptr) {
    engine::GameObject* root = nullptr;
    scene().Build([&] {
      engine::Transform& group = parent ? *parent : scene().CreateObject("Chasers")->transform();
      const content::ChaserSetup setup{"Chaser", at, sightRange, placementCube};
      const content::ChaserLayers layers{tuning.Layer("AiChar"), tuning.Layer("AiSight")};
      root = content::BuildChaser(scene(), group, look, setup, layers, kGround, Controller()).root;
    });
    return Parts(root);
  }

  /// The parts of the chaser whose root is `root`.
  static Chaser Parts(engine::GameObject* root) {
    Chaser c;
    c.root = root;
    c.brain = root->GetComponent<AiBrain>();
    c.sight = root->GetComponent<AiFieldOfView>();
    c.follow = root->GetComponent<AiFollow>();
    c.animator = root->GetComponent<AiAnimator>();
    c.sphere = root->GetComponent<engine::SphereCollider>();
    c.controller = root->GetComponentInChildren<engine::Animator>();
    c.model = &c.controller->gameObject();
    c.pelvis = &c.model->transform().Find("Base HumanPelvis")->gameObject();
    return c;
  }

  /// The four parameters of the chasers' controller, and a jump clip with the two body events.
  static std::shared_ptr<engine::AnimatorController> Controller() {
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
      auto made = std::make_shared<engine::AnimatorController>();
      made->AddBool("CanSeePlayer", false);
      made->AddTrigger("Jump");
      made->AddTrigger("Tackle");
      made->AddFloat("IdleCycleOffset", 0.0f);
      made->AddState("Idle", nullptr);
      auto jump = std::make_shared<engine::AnimationClip>();
      jump->name = "JumpAttack";
      jump->lengthSeconds = 1.0f;
      jump->AddEvent(0.1f, "RotationOnJump");
      jump->AddEvent(0.2f, "DisablePelvisCollider");
      made->AddState(jump->name, jump);
      made->AddTransition("Any", jump->name).conditions = {engine::AnimatorCondition::Trigger("Jump")};
      return made;
    }();
    return controller;
  }

  /// Puts the runner's body at `at`, facing along `facing` (horizontal).
  void PlaceRunner(engine::Vec3 at, engine::Vec3 facing = {0.0f, 0.0f, 1.0f}) {
    player->transform().SetPosition(at);
    player->transform().SetRotation(engine::LookRotation(facing));
  }
  engine::Vec3 RunnerAt() const { return body->transform().Position(); }

  /// Lays the runner's path through `anchors` (straight between them), `travelled` units along.
  void LayPath(std::vector<engine::Vec3> anchors, float travelled = 0.0f) {
    engine::BezierPathSettings straight;
    straight.controlLength = 0.0f;
    move->pathHolder.SetPath(*engine::BezierPath::Create(anchors, straight));
    move->distanceTravelled = travelled;
  }

  bool Listed() const { return !PlayerActionArea::Instance()->IsActionAreaEmpty(); }
  bool Framed(engine::Transform& t) const { return group->FindMember(t) >= 0; }

  std::vector<nlohmann::json> Events(const std::string& name) const { return events.Named(name); }

  /// Far outside every chaser's sight.
  static constexpr engine::Vec3 kFarAway{0.0f, kGround, 500.0f};

  testing_support::EventLog events{runtime};
  engine::GameObject* player = nullptr;
  engine::GameObject* body = nullptr;
  engine::GameObject* runnerPelvis = nullptr;
  MoveOnPath* move = nullptr;
  engine::CameraTargetGroup* group = nullptr;
  AiData* data = nullptr;
};

}  // namespace testing_support
