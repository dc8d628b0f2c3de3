#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule around `center`: a cylinder with half-ball ends, lying along one local axis.
class CapsuleCollider final : public Collider {
 public:
  // Authored
  /// Local units, scaled by the larger of the two axes across the capsule.
  float radius = 0.5f;
  /// Full length including both ends, local units, scaled by the lengthwise axis. A height
  /// below twice the radius gives a ball.
  float height = 2.0f;
  /// The lengthwise axis: 0 = x, 1 = y, 2 = z (others are taken as y, with a warning).
  int direction = 1;

  ShapeSignature Signature(Vec3 scale) const override;
  std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;

 private:
  struct Extent {
    float radius;
    float height;  // full length, at least 2 radius
    int axis;
  };
  Extent WorldExtent(Vec3 scale) const;
};

}  // namespace engine
