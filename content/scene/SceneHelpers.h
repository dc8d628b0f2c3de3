#pragma once
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/math/Rgba.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/RectTransform.h"

namespace content {

/// A child object with a mesh renderer of `mesh` in a two-band toon material of `color`.
engine::GameObject& MakeMeshObject(engine::Scene& scene, std::string name, engine::Transform* parent,
                                   std::shared_ptr<engine::Mesh> mesh, engine::Rgba color);
/// The toon material the game's look uses: `color` lit, a darker shade and a narrow band between.
std::shared_ptr<engine::Material> ToonMaterial(std::string name, engine::Rgba color);
/// A UI element under `parent` with a RectTransform anchored at `anchor` (fractions of the
/// parent), `size` and `position` in canvas reference units.
engine::GameObject& MakeUiElement(engine::Scene& scene, std::string name, engine::Transform* parent,
                                  engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position = {0.0f, 0.0f});

}  // namespace content
