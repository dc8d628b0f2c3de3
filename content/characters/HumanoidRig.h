#pragma once
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Rgba.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

/// The colours and size of one figure: the runner, a chaser, the boss or a fan.
struct HumanoidLook {
  engine::Rgba jersey, jerseyTrim, pants, skin, helmet, faceGuard, pads, shoes;
  int number = 0;          // jersey number on chest and back; 0 = none
  float scale = 1.0f;      // 1 = about 1.8 units tall
};

/// What BuildHumanoid made.
struct HumanoidRig {
  engine::GameObject* model = nullptr;  // the animated model: put the Animator here; bones below it
  engine::HumanoidBones bones;          // the eleven bones (engine/physics/Ragdoll.h)
  engine::Transform* rightHand = nullptr;  // a child of the right lower arm where a carried ball sits
  std::vector<engine::GameObject*> clothing;  // helmet, shoulder pads: separate pieces
  engine::Ragdoll ragdoll;              // bodies kinematic while animated
};

/// Builds the figure under `parent` (model at the parent's origin, feet at y = 0, facing +z).
/// `bodyLayer` is the layer of the ragdoll bodies and the model.
HumanoidRig BuildHumanoid(engine::Scene& scene, engine::Transform& parent, const HumanoidLook& look, int bodyLayer);
/// The football: a brown prolate spheroid with white laces, `length` units long along its local z.
/// The brown and the laces are in MakeFootballMaterial's texture; any other material paints it
/// in its own colour, laces left out.
std::shared_ptr<engine::Mesh> MakeFootballMesh(float length);
/// The toon material that gives MakeFootballMesh its brown leather and white laces on top.
std::shared_ptr<engine::Material> MakeFootballMaterial();

}  // namespace content
