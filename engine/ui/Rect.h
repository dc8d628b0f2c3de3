#pragma once
#include "engine/math/Vec.h"

namespace engine {

/// An axis-aligned rectangle: (x, y) is its lower-left corner. In screen use the units are
/// pixels, origin bottom-left, y up.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  /// Corners, centre and size in the rect's units.
  Vec2 Min() const { return Vec2(x, y); }
  Vec2 Max() const { return Vec2(x + width, y + height); }
  Vec2 Center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
  Vec2 Size() const { return Vec2(width, height); }
  /// True for points inside or on the edge (a rect of negative size contains nothing).
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

}  // namespace engine
