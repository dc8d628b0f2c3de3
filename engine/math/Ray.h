#pragma once
#include "engine/math/Vec.h"

namespace engine {

/// A half-line from `origin` along the unit vector `direction` (world units).
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  /// The point `distance` units along the ray.
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
