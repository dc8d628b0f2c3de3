#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/arena/VfxManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PhaseSwitcher.h"
#include "game/core/PhysicsLayer.h"
#include "game/finalhit/BallScaler.h"
#include "game/path/MoveOnPath.h"
#include "game/player/MoveRestrics.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerCollisions.h"
#include "game/player/PlayerControls.h"
#include "game/player/PlayerForward.h"
#include "game/player/TrailInput.h"
#include "content/audio/SoundBank.h"
#include "support/SceneFixture.h"
#include "support/TestTuning.h"

namespace testing_support {

/// Notes who made each solid contact that reached its object, so a test can tell "ignored"
/// from "never delivered".
struct ContactLog final : engine::Component {
  std::vector<std::string> touchedBy;
  int From(const std::string& name) const {
    return static_cast<int>(std::count(touchedBy.begin(), touchedBy.end(), name));
  }

 protected:
  void OnCollisionEnter(const engine::Collision& collision) override {
    touchedBy.push_back(collision.gameObject ? collision.gameObject->name : std::string());
  }
};

/// A small runner with a ragdoll of known masses, in a scene with the services his failure
/// talks to: "Runner" (PlayerControls) > "Player" (PlayerForward, PlayerAnimator, MoveRestrics;
/// what the path carries) > "Body" > "Model" (Animator) > "Pelvis" > "Spine" (jointed to the
/// pelvis) > "Arm" (jointed to the spine) with the carried "Ball", and a "Helmet" worn on the
/// spine (a cube hull, a trigger while worn); beside the model under "Body" the marker and the
/// "BodyCollider" (PlayerCollisions on a kinematic sphere a unit above the feet). Every body
/// is authored dynamic, so creation has to make them kinematic. Chasers, balls and volumes are
/// spheres and boxes dropped in by the test; the game's events are recorded with the pelvis's
/// state at the moment each was sent. The layers and the sounds are the level's (the shipped
/// tuning); the figure is built here rather than by content::BuildRunner because the throws are
/// checked against its known masses, part by part.
class RagdollRunnerFixture : public SceneFixture {
 protected:
  // The level's layers, by the numbers its tuning gives them.
  static const TestTuning& Shipped() {
    static const TestTuning shipped;
    return shipped;
  }
  static inline const int kGround = Shipped().Layer("Ground");
  static inline const int kPlayerChar = Shipped().Layer("PlayerChar");
  static inline const int kAiChar = Shipped().Layer("AiChar");
  static inline const int kBorder = Shipped().Layer("Border");
  static constexpr float kPelvisKg = 4.0f;
  static constexpr float kSpineKg = 2.5f;
  static constexpr float kArmKg = 1.25f;
  static constexpr float kHelmetKg = 0.5f;
  static constexpr float kHelmetHalfSide = 0.15f;
  static constexpr float kBodyRadius = 0.5f;
  static constexpr float kProbeReach = 3.0f;
  /// Bodies this light spin far past the engine's cap under the clothing's torque; the cap
  /// would hide the torque's size.
  static constexpr float kFreeSpin = 1.0e5f;

  struct Event {
    std::string name;
    nlohmann::json fields;
    bool pelvisKinematic = false;
  };

  explicit RagdollRunnerFixture(bool withBallScaler = false) {
    engine::Audio::UseBackend(audioBackend);
    listener = runtime.events.AddListener([this](std::string_view name, const nlohmann::json& fields) {
      events.push_back({std::string(name), fields, pelvis && pelvis->isKinematic});
    });
    Shipped().NameLayers(scene());
    scene().Build([&] { BuildScene(withBallScaler); });
    StepFrames(1);  // the level starts: Path phase, GameRunning
    events.clear();
  }
  ~RagdollRunnerFixture() override {
    runtime.events.RemoveListener(listener);
    engine::Audio::UseBackend(nullptr);
  }

  /// A solid sphere on a kinematic body, on `layer`: a chaser's body by default.
  engine::GameObject& Chaser(engine::Vec3 at, int layer = kAiChar, std::string name = "Chaser") {
    engine::GameObject* object = scene().CreateObject(std::move(name));
    object->layer = layer;
    object->transform().localPosition = at;
    object->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    object->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    return *object;
  }
  /// A static box; a trigger volume when `tag` is given.
  engine::GameObject& Box(engine::Vec3 at, engine::Vec3 size, int layer, std::string tag = {}) {
    engine::GameObject* object = scene().CreateObject(tag.empty() ? "Box" : tag);
    object->layer = layer;
    object->tag = tag;
    object->transform().localPosition = at;
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->SetTrigger(!tag.empty());
    return *object;
  }
  /// A collectable ball: a small trigger sphere tagged "CollectableBall".
  engine::GameObject& LooseBall(engine::Vec3 at) {
    engine::GameObject* object = scene().CreateObject("CollectableBall");
    object->tag = "CollectableBall";
    object->transform().localPosition = at;
    auto* sphere = object->AddComponent<engine::SphereCollider>();
    sphere->radius = 0.3f;
    sphere->SetTrigger(true);
    return *object;
  }

  /// Runs frames until `done` holds (at most two seconds); false if it never did.
  bool StepUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 120; ++frame) {
      if (done()) return true;
      StepFrames(1);
    }
    return done();
  }
  /// Carries the runner to `z` on the field and lets the physics see him there.
  void RunTo(float z) {
    root->transform().SetPosition({0.0f, 0.0f, z});
    StepFrames(3);
  }

  /// The impulse a body has taken since it stood still (newton seconds).
  static engine::Vec3 Impulse(const engine::Rigidbody& body) { return body.Velocity() * body.mass; }

  std::vector<Event> Named(const std::string& name) const {
    std::vector<Event> found;
    for (const Event& e : events) {
      if (e.name == name) found.push_back(e);
    }
    return found;
  }
  /// The story the failure tells, one line per event: sounds, failure, phases, panels, pulses.
  std::vector<std::string> Story() const {
    std::vector<std::string> lines;
    for (const Event& e : events) {
      if (e.name == "Sound") {
        lines.push_back("Sound " + e.fields["op"].get<std::string>() + " " + e.fields["name"].get<std::string>());
      } else if (e.name == "Phase" || e.name == "Panel") {
        lines.push_back(e.name + " " + e.fields.begin()->get<std::string>());
      } else if (e.name == "Fail" || e.name == "Haptic" || e.name == "Touchdown" || e.name == "BallCollected") {
        lines.push_back(e.name);
      }
    }
    return lines;
  }

  std::shared_ptr<engine::NullAudioBackend> audioBackend = std::make_shared<engine::NullAudioBackend>(16);
  std::vector<Event> events;
  int listener = 0;

  engine::GameObject* root = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* marker = nullptr;
  engine::Animator* animator = nullptr;
  PlayerControls* controls = nullptr;
  PlayerCollisions* collisions = nullptr;
  PlayerForward* forward = nullptr;
  MoveRestrics* probe = nullptr;
  ContactLog* contactsOnBody = nullptr;
  engine::Rigidbody* pelvis = nullptr;
  engine::Rigidbody* spine = nullptr;
  engine::Rigidbody* arm = nullptr;
  engine::Rigidbody* helmet = nullptr;
  engine::Transform* carriedBall = nullptr;
  engine::ParticleSystem* burst = nullptr;
  MoveOnPath* move = nullptr;
  TrailInput* swipes = nullptr;

 private:
  engine::GameObject& Object(const char* name, engine::GameObject& parent, engine::Vec3 at, int layer = kPlayerChar) {
    engine::GameObject* object = scene().CreateObject(name, &parent.transform());
    object->layer = layer;
    object->transform().localPosition = at;
    return *object;
  }
  engine::Rigidbody& Bone(const char* name, engine::GameObject& parent, engine::Vec3 at, float kg) {
    engine::GameObject& bone = Object(name, parent, at);
    bone.AddComponent<engine::SphereCollider>()->radius = 0.1f;
    auto* body = bone.AddComponent<engine::Rigidbody>();
    body->mass = kg;
    return *body;
  }
  static void Join(engine::Rigidbody& child, engine::Rigidbody& parent) {
    child.gameObject().AddComponent<engine::CharacterJoint>()->connectedBody = &parent;
  }

  void BuildScene(bool withBallScaler);
};

inline void RagdollRunnerFixture::BuildScene(bool withBallScaler) {
  scene().CreateObject("PhysicsLayer")->AddComponent<PhysicsLayer>();
  content::BuildAudioManager(scene(), Shipped().Child("sounds"));  // the game's own sounds
  auto* vfx = scene().CreateObject("VfxManager")->AddComponent<VfxManager>();
  burst = scene().CreateObject("BallBurst")->AddComponent<engine::ParticleSystem>();
  burst->playOnAwake = false;
  vfx->ballCollectionVfx = burst;
  scene().CreateObject("LevelManager")->AddComponent<LevelManager>();
  swipes = scene().CreateObject("TrailInput")->AddComponent<TrailInput>();
  scene().CreateObject("PhaseSwitcher")->AddComponent<PhaseSwitcher>()->TrailInput = swipes;

  root = scene().CreateObject("Runner");
  controls = root->AddComponent<PlayerControls>();
  player = &Object("Player", *root, engine::Vec3(0.0f));
  engine::GameObject& body = Object("Body", *player, engine::Vec3(0.0f));
  engine::GameObject& model = Object("Model", body, engine::Vec3(0.0f));
  animator = model.AddComponent<engine::Animator>();
  forward = player->AddComponent<PlayerForward>();
  forward->playerBody = &body.transform();
  player->AddComponent<PlayerAnimator>();
  probe = player->AddComponent<MoveRestrics>();
  probe->borderOffset = kProbeReach;
  probe->Mask = 1u << kBorder;

  pelvis = &Bone("Pelvis", model, {0.0f, 1.0f, 0.0f}, kPelvisKg);
  spine = &Bone("Spine", pelvis->gameObject(), {0.0f, 0.3f, 0.0f}, kSpineKg);
  Join(*spine, *pelvis);
  arm = &Bone("Arm", spine->gameObject(), {0.3f, 0.2f, 0.0f}, kArmKg);
  Join(*arm, *spine);
  carriedBall = &Object("Ball", arm->gameObject(), {0.0f, -0.3f, 0.0f}).transform();
  engine::GameObject& worn = Object("Helmet", spine->gameObject(), {0.0f, 0.5f, 0.0f});
  worn.tag = "Cloth";
  helmet = worn.AddComponent<engine::Rigidbody>();
  helmet->mass = kHelmetKg;
  helmet->maxAngularVelocity = kFreeSpin;
  auto* hull = worn.AddComponent<engine::MeshCollider>();
  for (float x : {-kHelmetHalfSide, kHelmetHalfSide}) {
    for (float y : {-kHelmetHalfSide, kHelmetHalfSide}) {
      for (float z : {-kHelmetHalfSide, kHelmetHalfSide}) hull->points.push_back({x, y, z});
    }
  }
  hull->isTrigger = true;

  marker = &Object("ActionArea", body, engine::Vec3(0.0f));
  engine::GameObject& collider = Object("BodyCollider", body, {0.0f, 1.0f, 0.0f});
  collider.AddComponent<engine::SphereCollider>()->radius = kBodyRadius;
  collider.AddComponent<engine::Rigidbody>()->isKinematic = true;
  collisions = collider.AddComponent<PlayerCollisions>();
  contactsOnBody = collider.AddComponent<ContactLog>();

  controls->Pelvis = pelvis;
  controls->PlayerClothParts = {helmet};
  controls->PlayerIndicatorSprite = marker;

  move = scene().CreateObject("PathInput")->AddComponent<MoveOnPath>();
  move->ObjectToMove = &player->transform();
  if (withBallScaler) scene().CreateObject("BallScaler")->AddComponent<BallScaler>()->playerBall = carriedBall;
}

}  // namespace testing_support
