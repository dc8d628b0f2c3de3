#include "content/scene/ChaserBuilder.h"

#include "content/anim/ChaserAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/ai/AiAnimationEvent.h"
#include "game/ai/AiAnimator.h"
#include "game/ai/AiBrain.h"
#include "game/ai/AiFieldOfView.h"
#include "game/ai/AiFollow.h"

namespace content {

ChaserRig BuildChaser(engine::Scene& scene, engine::Transform& group, const HumanoidLook& look,
                      const ChaserSetup& setup, const ChaserLayers& layers, float groundHeight,
                      std::shared_ptr<const engine::AnimatorController> controller) {
  ChaserRig built;
  engine::GameObject* root = scene.CreateObject(setup.name, &group);
  built.root = root;
  root->layer = layers.sight;
  root->transform().SetPosition(setup.position);
  root->transform().SetForward({0.0f, 0.0f, -1.0f});  // facing down the field at the runner
  built.brain = root->AddComponent<AiBrain>();
  auto* sight = root->AddComponent<AiFieldOfView>();
  built.sight = sight;
  sight->SightRange = setup.sightRange;
  sight->randomPlacementCubeSize = setup.placementCubeSize;
  auto* sphere = root->AddComponent<engine::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = setup.sightRange;  // the field of view sets it again before the first frame
  sight->detectionCollider = sphere;
  built.follow = root->AddComponent<AiFollow>();
  built.animator = root->AddComponent<AiAnimator>();

  HumanoidRig rig = BuildHumanoid(scene, root->transform(), look, layers.body);
  // The root stands at the placement height over the turf; the feet go down to the turf.
  engine::Transform& model = rig.model->transform();
  model.localPosition = {0.0f, groundHeight - AiFieldOfView::kPlacementHeight, 0.0f};
  model.localRotation = engine::AngleAxis(-kChaserClipYawDegrees, {0.0f, 1.0f, 0.0f});
  // Until the first pose the figure faces along the root as the clips will have him.
  rig.bones.pelvis->localRotation = engine::AngleAxis(kChaserClipYawDegrees, {0.0f, 1.0f, 0.0f});
  rig.bones.pelvis->localPosition = engine::Rotate(rig.bones.pelvis->localRotation, rig.bones.pelvis->localPosition);
  if (auto* shadow = rig.bones.pelvis->gameObject().GetComponent<engine::MeshRenderer>()) {
    shadow->blobShadowGroundHeight = groundHeight;
  }
  built.figureAnimator = rig.model->AddComponent<engine::Animator>();
  built.figureAnimator->controller = std::move(controller);
  rig.model->AddComponent<AiAnimationEvent>();
  built.pelvis = rig.bones.pelvis;
  return built;
}

}  // namespace content
