#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box around `center`, aligned with its object's axes.
class BoxCollider final : public Collider {
 public:
  // Authored
  /// Full edge lengths in local units, scaled per axis by the object's lossy scale.
  Vec3 size{1.0f};

  ShapeSignature Signature(Vec3 scale) const override;
  std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;

 private:
  Vec3 WorldSize(Vec3 scale) const;
};

}  // namespace engine
