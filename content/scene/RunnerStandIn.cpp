/*
 * Assembles a simple figure from two meshes under one root: the root marks the standing point, the
 * capsule is raised above it, and the helmet hangs from the capsule and moves with it.
 */
#include "content/scene/RunnerStandIn.h"

#include "content/scene/SceneHelpers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"

namespace content {

engine::GameObject& BuildRunnerStandIn(engine::Scene& scene, const Tuning& runner) {
  engine::GameObject* root = scene.CreateObject("Runner");
  root->transform().localPosition = runner.Vec3("start");
  root->transform().SetForward({0.0f, 0.0f, 1.0f});
  const float height = runner.Float("height", 0.5f, 5.0f);
  const float radius = runner.Float("radius", 0.1f, 2.0f);
  engine::GameObject& body = MakeMeshObject(scene, "Body", &root->transform(), engine::MakeCapsuleMesh(radius, height),
                                            runner.Color("color"));
  // Half the height up, so the root stays at his feet: a height of 1.8 puts the body's origin at
  // 0.9.
  body.transform().localPosition = {0.0f, height * 0.5f, 0.0f};
  auto* renderer = body.GetComponent<engine::MeshRenderer>();
  renderer->castsBlobShadow = true;
  renderer->blobShadowRadius = radius * 1.6f;
  renderer->blobShadowGroundHeight = runner.Vec3("start").y;
  engine::GameObject& helmet = MakeMeshObject(scene, "Helmet", &body.transform(), engine::MakeSphereMesh(radius * 0.8f),
                                              runner.Color("helmetColor"));
  // Measured from the capsule's middle, not the feet: height 1.8 and radius 0.4 give 0.9 - 0.16 =
  // 0.74.
  helmet.transform().localPosition = {0.0f, height * 0.5f - radius * 0.4f, 0.0f};
  return *root;
}

}  // namespace content
