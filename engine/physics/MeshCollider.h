#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// The convex hull of a set of points (a mesh's vertices), offset by `center`.
class MeshCollider final : public Collider {
 public:
  // Authored
  /// Local positions; scaled per axis by the object's lossy scale. Needs at least one finite
  /// point (an empty or non-finite set collides with nothing, with a warning).
  std::vector<Vec3> points;

  ShapeSignature Signature(Vec3 scale) const override;
  std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;
};

}  // namespace engine
