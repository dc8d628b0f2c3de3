#pragma once
#include <memory>
#include <string>

#include "content/characters/HumanoidRig.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"

class AiAnimator;
class AiBrain;
class AiFieldOfView;
class AiFollow;

namespace engine {
class Animator;
}  // namespace engine

namespace content {

/// One chaser as a level group lists him.
struct ChaserSetup {
  std::string name;
  engine::Vec3 position{0.0f};        // authored spot, world units (placement lifts it to 2.6)
  float sightRange = 10.0f;           // radius of his sight sphere, world units
  float placementCubeSize = 0.0f;     // edge of the square he is scattered in, world units
};

/// The layers a chaser's parts go on.
struct ChaserLayers {
  int body = 0;   // the figure and its animated bodies: what catches the runner ("AiChar")
  int sight = 0;  // the root and its sight sphere ("AiSight")
};

/// One chaser as the level wires him and the tests take hold of him; valid while his scene lives.
struct ChaserRig {
  engine::GameObject* root = nullptr;  // named as the roster does, on the sight layer
  AiBrain* brain = nullptr;
  AiFieldOfView* sight = nullptr;
  AiFollow* follow = nullptr;
  AiAnimator* animator = nullptr;
  engine::Animator* figureAnimator = nullptr;  // the figure's clips, on the model
  engine::Transform* pelvis = nullptr;         // "Base HumanPelvis", the model's direct child
};

/// Builds a chaser under `group`: a root at the authored spot carrying AiBrain, AiFieldOfView
/// (its trigger sphere on the root, the root on `layers.sight`, no body), AiFollow and
/// AiAnimator, and below it the figure in `look`, the model carrying the Animator playing
/// `controller` and AiAnimationEvent, with the pelvis "Base HumanPelvis" its direct child and
/// every bone a kinematic body on `layers.body`. The model stands turned as the chaser clips
/// expect (kChaserClipYawDegrees) and low enough that his feet meet the turf at `groundHeight`
/// once the field of view has lifted the root to its placement height. Call it inside the
/// scene's build; the chaser wakes with his group.
ChaserRig BuildChaser(engine::Scene& scene, engine::Transform& group, const HumanoidLook& look,
                      const ChaserSetup& setup, const ChaserLayers& layers, float groundHeight,
                      std::shared_ptr<const engine::AnimatorController> controller);

}  // namespace content
