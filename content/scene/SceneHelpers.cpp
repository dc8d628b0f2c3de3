/*
 * Shared shortcuts for scene building that create an object, attach and fill in its one visual or
 * layout component, and return it by reference; mesh objects get their material from the toon
 * colour rule here.
 */
#include "content/scene/SceneHelpers.h"

#include "engine/render/MeshRenderer.h"

namespace content {

std::shared_ptr<engine::Material> ToonMaterial(std::string name, engine::Rgba color) {
  // Blue is darkened less than red and green, so shadows lean cool: white shades to (0.62, 0.62,
  // 0.7), with alpha unchanged.
  const engine::Rgba shade{color.r * 0.62f, color.g * 0.62f, color.b * 0.7f, color.a};
  const engine::Rgba band{color.r * 0.8f, color.g * 0.8f, color.b * 0.85f, color.a};
  return engine::Material::Toon(std::move(name), color, shade, band);
}

engine::GameObject& MakeMeshObject(engine::Scene& scene, std::string name, engine::Transform* parent,
                                   std::shared_ptr<engine::Mesh> mesh, engine::Rgba color) {
  // The name is not moved here because the material still needs it below.
  engine::GameObject* object = scene.CreateObject(name, parent);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->mesh = std::move(mesh);
  renderer->material = ToonMaterial(std::move(name), color);
  return *object;
}

engine::GameObject& MakeUiElement(engine::Scene& scene, std::string name, engine::Transform* parent,
                                  engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position) {
  engine::GameObject* object = scene.CreateObject(std::move(name), parent);
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->SetAnchor(anchor);
  rect->sizeDelta = size;
  rect->anchoredPosition = position;
  return *object;
}

}  // namespace content
