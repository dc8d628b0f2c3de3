#include "content/scene/BossBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/anim/BossClips.h"
#include "content/characters/HumanoidLookTuning.h"
#include "content/characters/HumanoidRig.h"
#include "engine/camera/CameraNoiseStage.h"
#include "engine/anim/Animator.h"
#include "engine/math/Ease.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/MessageText.h"
#include "engine/render/MeshRenderer.h"
#include "game/finalhit/AiBoss.h"
#include "game/finalhit/BallScaler.h"
#include "game/finalhit/ImpactFeedback.h"
#include "game/finalhit/TileLabelLane.h"
#include "game/finalhit/TileRowCameraTarget.h"

namespace content {

namespace {

int RequireLayer(const engine::Scene& scene, const char* name, const Tuning& tuning) {
  const int layer = scene.NameToLayer(name);
  if (layer < 0) throw TuningError(tuning.FileName() + ": key \"layers." + name + "\" is missing");
  return layer;
}

/// The first object named `name` at or below `root`, depth first; null when there is none.
engine::Transform* FindBelow(engine::Transform& root, std::string_view name) {
  if (root.gameObject().name == name) return &root;
  for (engine::Transform* child : root.Children()) {
    if (engine::Transform* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

/// Shares `totalKg` among the ragdoll's bodies in the proportions they were built with.
void Weigh(const engine::Ragdoll& ragdoll, float totalKg) {
  float built = 0.0f;
  for (const engine::Rigidbody* body : ragdoll.bodies) built += body->mass;
  if (built <= 0.0f) return;
  for (engine::Rigidbody* body : ragdoll.bodies) body->mass *= totalKg / built;
}

/// The radius of the ball's thickest ring, in its own units.
float Thickness(const engine::Mesh& mesh) {
  float radius = 0.0f;
  for (const engine::Vec3& p : mesh.Positions()) radius = std::max(radius, std::hypot(p.x, p.y));
  return radius;
}

/// The ground he lands and slides on beyond the far zone: a thick, unseen slab just under the
/// tiles' tops, under the whole row, so he neither drops through the gaps between tiles nor
/// punches through a thin tile when a full ball sends him down hard. It lies on the tiles'
/// layer: the route's rays pass through it, and his rays read it as no tile.
void BuildLandingGround(engine::Scene& scene, const Tuning& landing, engine::Vec3 standingPoint, int tileLayer) {
  const float drop = landing.Float("drop", 0.0, 0.5);
  const float length = landing.Float("length", 10.0, 5000.0);
  const float width = landing.Float("width", 1.0, 500.0);
  const float depth = landing.Float("thickness", 0.5, 20.0);
  engine::GameObject* ground = scene.CreateObject("BossLandingGround");
  ground->layer = tileLayer;
  ground->transform().localPosition = {0.0f, standingPoint.y - drop - depth / 2.0f, standingPoint.z + length / 2.0f};
  ground->AddComponent<engine::BoxCollider>()->size = {width, depth, length};
}

}  // namespace

BossRig BuildBoss(engine::Scene& scene, const Tuning& boss, const Tuning& look, engine::Vec3 standingPoint) {
  const int bodyLayer = RequireLayer(scene, "Boss", boss);
  const int tileLayer = RequireLayer(scene, "Tiles", boss);
  const HumanoidLook figure = ReadHumanoidLook(look);
  // His limbs and his loose gear pass through one another: the first touch after the shot's
  // first half second makes him heavy, and that must be the row under him, not his own elbow
  // against his knee or his helmet tumbling into his back.
  scene.GetSystem<engine::PhysicsWorld>().SetLayersCollide(bodyLayer, bodyLayer, false);

  BossRig built;
  built.root = scene.CreateObject("Boss");
  built.root->transform().localPosition = standingPoint + engine::Vec3(0.0f, boss.Float("standLift", 0.0, 0.5), 0.0f);
  built.root->transform().SetForward({0.0f, 0.0f, -1.0f});

  HumanoidRig rig = BuildHumanoid(scene, built.root->transform(), figure, bodyLayer);
  built.animator = rig.model->AddComponent<engine::Animator>();
  built.animator->controller = MakeBossController(figure.scale);
  Weigh(rig.ragdoll, boss.Float("totalMassKg", 1.0, 1000.0));
  // His flight is drawn between physics steps: at time scale 1.5 a frame holds one or two.
  for (engine::Rigidbody* body : rig.ragdoll.bodies) body->interpolate = true;
  for (engine::GameObject* piece : rig.clothing) {
    if (auto* body = piece->GetComponent<engine::Rigidbody>()) body->interpolate = true;
  }
  // The blob shadow lies on whatever is highest under him: the tiles stand a little proud of the zone.
  if (auto* shadow = rig.bones.pelvis->gameObject().GetComponent<engine::MeshRenderer>()) {
    shadow->blobShadowGroundHeight = standingPoint.y + boss.Float("shadowLift", 0.0, 0.5);
  }

  BuildLandingGround(scene, boss.Child("landingGround"), standingPoint, tileLayer);

  engine::GameObject* hitPoint = scene.CreateObject("HitPoint", rig.bones.spine);
  hitPoint->transform().localPosition = boss.Vec3("hitPoint");
  built.hitPoint = &hitPoint->transform();
  built.pelvis = rig.bones.pelvis;

  auto* cameraTarget = scene.CreateObject("BossCameraTarget")->AddComponent<TileRowCameraTarget>();
  cameraTarget->followed = rig.bones.pelvis;
  cameraTarget->rowCentreX = standingPoint.x;  // the row lies straight on from the far zone
  cameraTarget->pullTowardsRow = boss.Float("cameraPullTowardsRow", 0.0, 1.0);
  cameraTarget->maxPull = boss.Float("cameraMaxPull", 0.0, 50.0);
  cameraTarget->restShareTowardsBoss = boss.Float("cameraRestShareTowardsBoss", 0.0, 1.0);
  cameraTarget->restMaxPull = boss.Float("cameraRestMaxPull", 0.0, 50.0);
  cameraTarget->transform().SetPosition(cameraTarget->Goal());
  built.cameraTarget = &cameraTarget->transform();
  built.cameraFollow = cameraTarget;

  built.boss = built.root->AddComponent<AiBoss>();
  AiBoss& ai = *built.boss;
  ai.postLevelLayerMask = 1u << tileLayer;
  ai.pelvis = rig.bones.pelvis->gameObject().GetComponent<engine::Rigidbody>();
  ai.hitPoint = built.hitPoint;
  for (engine::GameObject* piece : rig.clothing) ai._clothes.emplace_back(&piece->transform());
  cameraTarget->boss = &ai;

  const Tuning lane = boss.Child("numberLane");
  auto* numbers = built.root->AddComponent<TileLabelLane>();
  numbers->boss = &ai;
  numbers->cameraTarget = cameraTarget;
  numbers->rowCentreX = standingPoint.x;
  numbers->laneOffset = lane.Float("offset", 0.0, 20.0);
  numbers->edgeMargin = lane.Float("edgeMargin", 0.0, 20.0);
  built.numbers = numbers;
  return built;
}

ImpactFeedback& BuildImpactFeedback(engine::Scene& scene, const Tuning& impact, AiBoss& boss, engine::CanvasGroup& flash,
                                    std::initializer_list<engine::VirtualCamera*> cameras) {
  auto* feedback = scene.CreateObject("ImpactFeedback")->AddComponent<ImpactFeedback>();
  feedback->boss = &boss;
  feedback->flash = &flash;
  feedback->flashAlpha = impact.Float("flashAlpha", 0.0, 1.0);
  feedback->flashSeconds = impact.Float("flashSeconds", 0.01, 2.0);
  feedback->shakeGain = impact.Float("shakeGain", 0.0, 10.0);
  feedback->shakeSeconds = impact.Float("shakeSeconds", 0.01, 5.0);
  const Tuning shake = impact.Child("shake");
  for (engine::VirtualCamera* camera : cameras) {
    if (!camera) continue;
    auto* noise = camera->gameObject().AddComponent<engine::CameraNoiseStage>();
    noise->positionAmplitude = shake.Vec3("position");
    noise->rotationAmplitude = shake.Vec3("rotationDegrees");
    noise->frequency = shake.Float("frequency", 0.01, 50.0);
    noise->amplitudeGain = 0.0f;
    feedback->shakes.emplace_back(noise);
  }
  return *feedback;
}

BallScaler& BuildBallScaler(engine::Scene& scene, const Tuning& finalHit, engine::GameObject& runner) {
  engine::Transform* ball = FindBelow(runner.transform(), "Ball");
  if (!ball) throw TuningError(finalHit.FileName() + ": the runner carries no object named \"Ball\" for the final hit");
  const std::string easeName = finalHit.String("scaleUpType", 32);
  const std::optional<engine::Ease> ease = engine::EaseFromName(easeName);
  if (!ease) throw TuningError(finalHit.FileName() + ": key \"finalHit.scaleUpType\" names no ease: " + engine::QuoteForMessage(easeName));

  if (const auto* renderer = ball->gameObject().GetComponent<engine::MeshRenderer>(); renderer && renderer->mesh) {
    ball->gameObject().AddComponent<engine::SphereCollider>()->radius = Thickness(*renderer->mesh);
  }
  auto* scaler = scene.CreateObject("BallScaler")->AddComponent<BallScaler>();
  scaler->playerBall = ball;
  scaler->scaleUpType = *ease;
  return *scaler;
}

}  // namespace content
