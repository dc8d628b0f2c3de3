#include "content/scene/RunnerBuilder.h"

#include "content/anim/RunnerAnimation.h"
#include "content/characters/HumanoidLookTuning.h"
#include "content/characters/HumanoidRig.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraNoiseStage.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/MoveRestrics.h"
#include "game/player/LensGuard.h"
#include "game/player/PlayerActionArea.h"
#include "game/player/PlayerAnimationEvents.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerCollisions.h"
#include "game/player/PlayerCommand.h"
#include "game/player/PlayerControls.h"
#include "game/player/PlayerForward.h"
#include "game/player/PlayerVFX.h"
#include "game/player/TrailInput.h"

namespace content {

namespace {

engine::ParticleRange Range(const Tuning& tuning, std::string_view key, float min, float max) {
  const engine::Vec2 range = tuning.Vec2(key);
  if (!(range.x >= min && range.y <= max && range.x <= range.y)) {
    throw TuningError(tuning.FileName() + ": key \"" + std::string(key) + "\" of an effect must be [low, high] within " +
                      std::to_string(min) + ".." + std::to_string(max));
  }
  return {range.x, range.y};
}

/// One of the runner's particle systems under `parent`: a stream ("rate" per second, looping)
/// or a puff ("burst" particles once), fading out over its life. Streams start inactive; the
/// runner's moves switch them on.
engine::ParticleSystem& MakeEffect(engine::Scene& scene, const char* name, engine::Transform& parent, const Tuning& effect) {
  engine::GameObject* object = scene.CreateObject(name, &parent);
  object->transform().localPosition = effect.Vec3("offset");
  auto* system = object->AddComponent<engine::ParticleSystem>();
  system->playOnAwake = false;
  system->looping = effect.Has("rate");
  if (system->looping) {
    system->emissionRate = effect.Float("rate", 0.0f, 500.0f);
  } else {
    system->emissionRate = 0.0f;
    system->duration = 1.0f;
    system->bursts = {{0.0f, effect.Int("burst", 1, 200)}};
  }
  system->startLifetime = Range(effect, "lifetime", 0.01f, 10.0f);
  system->startSpeed = Range(effect, "speed", 0.0f, 50.0f);
  system->startSize = Range(effect, "size", 0.001f, 5.0f);
  system->endSizeScale = effect.Float("endSize", 0.0f, 10.0f);
  system->startColor = effect.Color("color");
  system->useColorOverLifetime = true;
  system->colorOverLifetime = effect.Gradient("fade");
  system->gravity = {0.0f, -effect.Float("gravity", 0.0f, 50.0f), 0.0f};
  system->coneAngle = effect.Float("cone", 0.0f, 180.0f);
  system->shapeRadius = effect.Float("radius", 0.0f, 5.0f);
  system->maxParticles = 200;
  if (system->looping) object->SetActive(false);
  return *system;
}

PlayerVFX& BuildEffects(engine::Scene& scene, engine::Transform& body, const Tuning& effects) {
  engine::GameObject* object = scene.CreateObject("Effects", &body);
  auto* vfx = object->AddComponent<PlayerVFX>();
  engine::Transform& at = object->transform();
  vfx->_airParticles = &MakeEffect(scene, "AirParticles", at, effects.Child("air"));
  vfx->_focusedSparks = &MakeEffect(scene, "FocusedSparks", at, effects.Child("sparks"));
  vfx->_JumpParticles = &MakeEffect(scene, "JumpParticles", at, effects.Child("jump"));
  vfx->_JumpParticles->gameObject().SetActive(false);
  vfx->_landSmokes = &MakeEffect(scene, "LandSmokes", at, effects.Child("landing"));
  return *vfx;
}

/// The ring on the turf around his feet, in the colour of no danger.
engine::SpriteRenderer& BuildMarker(engine::Scene& scene, engine::Transform& body, const Tuning& marker) {
  engine::GameObject* object = scene.CreateObject("ActionArea", &body);
  object->transform().localPosition = {0.0f, marker.Float("lift", 0.0f, 0.5f), 0.0f};
  object->transform().localRotation = engine::EulerToQuat({90.0f, 0.0f, 0.0f});  // face up
  auto* sprite = object->AddComponent<engine::SpriteRenderer>();
  const float size = marker.Float("size", 0.1, 10.0);
  sprite->size = {size, size};
  sprite->facing = engine::SpriteFacing::Fixed;
  sprite->shape = engine::SpriteShape::Ring;
  sprite->ringInnerFraction = marker.Float("ringInner", 0.0f, 0.99f);
  sprite->color = marker.Color("empty");
  return *sprite;
}

/// A solid capsule round the figure on a kinematic body, so the chasers' bodies meet it; its
/// contacts (a chaser, the touchdown, a ball) are the runner's. The object stands at the
/// capsule's middle, not at his feet: a catch throws him away from the contact point as seen
/// from there, so a tackle at the chest sends him backwards, not down into the turf.
void BuildBodyCollider(engine::Scene& scene, engine::Transform& body, const Tuning& collider, int layer) {
  engine::GameObject* object = scene.CreateObject("BodyCollider", &body);
  object->AddComponent<PlayerCollisions>();
  object->layer = layer;
  auto* capsule = object->AddComponent<engine::CapsuleCollider>();
  capsule->radius = collider.Float("radius", 0.05, 2.0);
  capsule->height = collider.Float("height", 0.2, 5.0);
  object->transform().localPosition = {0.0f, capsule->height * 0.5f, 0.0f};
  capsule->center = engine::Vec3(0.0f);
  auto* rigidbody = object->AddComponent<engine::Rigidbody>();
  rigidbody->isKinematic = true;
  rigidbody->useGravity = false;
}

/// The ragdoll's owner on the top object: the figure's pelvis, its loose pieces, its marker.
void BuildControls(engine::GameObject& top, const HumanoidRig& rig, engine::GameObject& marker) {
  auto* controls = top.AddComponent<PlayerControls>();
  controls->Pelvis = rig.bones.pelvis->gameObject().GetComponent<engine::Rigidbody>();
  for (engine::GameObject* piece : rig.clothing) {
    if (auto* body = piece->GetComponent<engine::Rigidbody>()) controls->PlayerClothParts.emplace_back(body);
    piece->AddComponent<LensGuard>();  // thrown off in a fall, it must not fill the screen
  }
  controls->PlayerIndicatorSprite = &marker;
}

}  // namespace

RunnerObjects BuildRunner(engine::Scene& scene, const Tuning& runner) {
  const int layer = scene.NameToLayer("PlayerChar");
  if (layer < 0) throw TuningError(runner.FileName() + ": the runner needs the layer \"PlayerChar\" in \"layers\"");
  // The top object is also the one the path motion carries: touch scripts and cameras find the
  // runner's standing point as the object named "Runner".
  RunnerObjects built;
  built.root = scene.CreateObject("Runner");
  built.root->transform().localPosition = runner.Vec3("start");
  built.root->transform().SetForward({0.0f, 0.0f, 1.0f});
  engine::GameObject* player = built.root;  // PlayerForward's object: the path motion turns it
  built.mover = &player->transform();
  engine::GameObject* bodyObject = scene.CreateObject("PlayerBody", built.mover);
  engine::Transform& body = bodyObject->transform();

  HumanoidRig rig = BuildHumanoid(scene, body, ReadHumanoidLook(runner.Child("look")), layer);
  rig.model->AddComponent<engine::Animator>()->controller = MakeRunnerController();
  rig.model->AddComponent<PlayerAnimationEvents>()->BallFollowParent = rig.rightHand;
  rig.bones.pelvis->gameObject().tag = "PlayerPelvis";
  built.pelvis = rig.bones.pelvis;
  engine::GameObject* ball = scene.CreateObject("Ball", rig.rightHand);
  ball->layer = layer;
  auto* ballRenderer = ball->AddComponent<engine::MeshRenderer>();
  ballRenderer->mesh = MakeFootballMesh(runner.Float("ballLength", 0.1, 1.0));
  ballRenderer->material = MakeFootballMaterial();

  BuildBodyCollider(scene, body, runner.Child("collider"), layer);
  const Tuning marker = runner.Child("marker");
  engine::SpriteRenderer& markerSprite = BuildMarker(scene, body, marker);
  engine::Ref<PlayerVFX> vfx = &BuildEffects(scene, body, runner.Child("effects"));

  built.forward = player->AddComponent<PlayerForward>();
  built.forward->playerBody = &body;
  built.forward->dodgeOffset = runner.Vec3("dodgeOffset");
  built.forward->DodgeJumpCurve = runner.Curve("jumpCurve");
  if (built.forward->DodgeJumpCurve.Keys().size() < 3) {
    throw TuningError(runner.FileName() + ": key \"runner.jumpCurve\" needs three keys: take-off, top, landing");
  }
  // Dust as he leaves the ground, smoke where he lands, sparks while he bursts.
  built.forward->onJumpStart = [vfx] {
    if (vfx) vfx->PlayJumpParticles(true);
  };
  built.forward->onJumpEnd = [vfx] {
    if (!vfx) return;
    vfx->PlayJumpParticles(false);
    vfx->PlayLandSmokes();
  };
  built.animator = player->AddComponent<PlayerAnimator>();
  const int border = scene.NameToLayer("Border");
  if (border < 0) throw TuningError(runner.FileName() + ": the runner's border probe needs the layer \"Border\" in \"layers\"");
  auto* probe = player->AddComponent<MoveRestrics>();
  probe->borderOffset = runner.Float("borderOffset", 0.0, 20.0);
  probe->Mask = 1u << border;

  auto* command = built.root->AddComponent<PlayerCommand>();
  command->onSpeedBurst = [vfx](bool on) {
    if (vfx) vfx->PlayHookSparks(on);
  };
  auto* area = built.root->AddComponent<PlayerActionArea>();
  area->AreaSprite = &markerSprite;
  area->EmptyArea = marker.Color("empty");
  area->DangerArea = marker.Color("danger");
  BuildControls(*built.root, rig, markerSprite.gameObject());

  built.swipes = scene.CreateObject("TrailInput")->AddComponent<TrailInput>();
  built.swipes->SetEnabled(false);  // the Action phase switches it on
  return built;
}

void ShakeCameraWithRunner(const RunnerObjects& runner, engine::VirtualCamera& camera, const Tuning& runnerTuning) {
  const Tuning shake = runnerTuning.Child("cameraShake");
  auto* noise = camera.gameObject().AddComponent<engine::CameraNoiseStage>();
  noise->amplitudeGain = shake.Float("gain", 0.0f, 10.0f);
  noise->frequency = shake.Float("frequency", 0.0f, 20.0f);
  noise->rotationAmplitude = shake.Vec3("rotationDegrees");
  runner.forward->vcam = &camera;
}

}  // namespace content
