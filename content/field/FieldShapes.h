#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

// Small helpers the field's builders share: flat pieces laid on the turf and the turns that lay
// text flat on it.

namespace content {

/// The rotation whose local x, y and z axes land on `x`, `y` and `z` (an orthonormal, right-
/// turning set in the parent's frame).
engine::Quat BasisRotation(engine::Vec3 x, engine::Vec3 y, engine::Vec3 z);

/// Lays a text mesh flat on the ground of an unturned parent: reading along +x, its top towards
/// +z (away from a camera behind the start), seen from above.
engine::Quat FlatTextRotation();

/// A box of `size` whose top face lies `topHeight` above its object's origin.
std::shared_ptr<engine::Mesh> MakeSlabMesh(engine::Vec3 size, float topHeight);
/// A plane of `size` (x by z) facing up, `height` above its object's origin.
std::shared_ptr<engine::Mesh> MakeRaisedPlaneMesh(engine::Vec2 size, float height);

/// A toon material with its lit and shaded colours and a band halfway between.
std::shared_ptr<engine::Material> ToonMaterial(std::string name, engine::Rgba lit, engine::Rgba shade);
/// An unlit, alpha-blended material (the highlights).
std::shared_ptr<engine::Material> GlowMaterial(std::string name, engine::Rgba color);

/// Adds a mesh renderer drawing `mesh` with `material`.
void AddRenderer(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                 std::shared_ptr<engine::Material> material);

}  // namespace content
