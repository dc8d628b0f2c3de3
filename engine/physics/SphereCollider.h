#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A ball around `center`. Its radius may be written every frame (a sight sphere that shrinks
/// and grows); the world picks the new size up at the next step.
class SphereCollider final : public Collider {
 public:
  // Authored
  /// Local units, scaled by the largest axis of the object's lossy scale.
  float radius = 0.5f;

  ShapeSignature Signature(Vec3 scale) const override;
  std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;

 private:
  float WorldRadius(Vec3 scale) const;
};

}  // namespace engine
