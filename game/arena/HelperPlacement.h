#pragma once
#include "engine/math/Vec.h"

/// Random placement on the field.
class HelperPlacement final {
 public:
  HelperPlacement() = delete;

  /// A point drawn uniformly in the horizontal box of `Size` around `Center` (world units), at
  /// world height `defaultHeight`; `Center.y` and `Size.y` are not used. Draws x first, then z,
  /// from the runtime's random generator.
  static engine::Vec3 RandomPointInBox(engine::Vec3 Center, engine::Vec3 Size, float defaultHeight);
};
