#include "content/scene/BallTemplate.h"

#include "content/characters/HumanoidRig.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/arena/BallSpawner.h"
#include "game/arena/CollectableBall.h"

namespace content {

namespace {
constexpr float kShadowPerLength = 0.45f;  // the shadow's radius per unit of ball length
}  // namespace

engine::ObjectTemplate MakeBallTemplate(const Tuning& balls, float groundHeight) {
  const float length = balls.Float("length", 0.1, 3.0);
  // Over the turf by this much, whatever the height the spawner gives the ball's root.
  const float hover = balls.Float("hover", 0.0, 3.0);
  const float tilt = balls.Float("tilt", -90.0, 90.0);
  const float triggerRadius = balls.Float("triggerRadius", 0.1, 5.0);
  const float lift = groundHeight + hover - BallSpawner::kBallHeight;
  auto mesh = MakeFootballMesh(length);
  auto material = MakeFootballMaterial();

  engine::ObjectTemplate ball;
  ball.name = "CollectableBall";
  ball.build = [=](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
    engine::GameObject* root = scene.CreateObject("CollectableBall", parent);
    root->tag = "CollectableBall";
    auto* trigger = root->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = triggerRadius;
    trigger->center = {0.0f, lift, 0.0f};
    root->AddComponent<CollectableBall>();

    // Nose tipped up a little, so the spin shows off its laces.
    engine::GameObject* football = scene.CreateObject("Football", &root->transform());
    football->transform().localPosition = {0.0f, lift, 0.0f};
    football->transform().localRotation = engine::AngleAxis(-tilt, {1.0f, 0.0f, 0.0f});
    auto* renderer = football->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material = material;
    renderer->castsBlobShadow = true;
    renderer->blobShadowRadius = kShadowPerLength * length;
    renderer->blobShadowGroundHeight = groundHeight;
    return *root;
  };
  return ball;
}

}  // namespace content
