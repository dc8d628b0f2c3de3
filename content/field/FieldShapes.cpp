/*
 * Supplies the meshes, materials and rotations for flat field pieces; heights are baked into the
 * vertices, so pieces whose objects share one height can still stack in order.
 */
#include "content/field/FieldShapes.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"

namespace content {

engine::Quat BasisRotation(engine::Vec3 x, engine::Vec3 y, engine::Vec3 z) {
  // The arguments become the matrix's columns, the images of the local axes; a mirrored set has no
  // matching rotation.
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// Local z has to be x cross y, here (1, 0, 0) x (0, 0, 1) = (0, -1, 0), straight down.
engine::Quat FlatTextRotation() { return BasisRotation({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}); }

std::shared_ptr<engine::Mesh> MakeSlabMesh(engine::Vec3 size, float topHeight) {
  auto mesh = std::make_shared<engine::Mesh>("Slab");
  // Half the thickness comes off so the top, not the centre, sits at topHeight: 0.2 thick with its
  // top at 0.02 is centred at -0.08.
  mesh->Append(*engine::MakeBoxMesh(size), {0.0f, topHeight - size.y / 2.0f, 0.0f});
  return mesh;
}

std::shared_ptr<engine::Mesh> MakeRaisedPlaneMesh(engine::Vec2 size, float height) {
  auto mesh = std::make_shared<engine::Mesh>("Plane");
  mesh->Append(*engine::MakePlaneMesh(size), {0.0f, height, 0.0f});
  return mesh;
}

std::shared_ptr<engine::Material> ToonMaterial(std::string name, engine::Rgba lit, engine::Rgba shade) {
  return engine::Material::Toon(std::move(name), lit, shade, engine::Lerp(lit, shade, 0.5f));
}

std::shared_ptr<engine::Material> GlowMaterial(std::string name, engine::Rgba color) {
  auto material = engine::Material::Unlit(std::move(name), color);
  material->transparent = true;
  return material;
}

void AddRenderer(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                 std::shared_ptr<engine::Material> material) {
  auto* renderer = object.AddComponent<engine::MeshRenderer>();
  renderer->mesh = std::move(mesh);
  renderer->material = std::move(material);
}

}  // namespace content
