#pragma once
#include "engine/math/Vec.h"

namespace engine {

/// Which point of a text block sits at the text's position (3D text) or where in its rect the
/// block goes (UI text).
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// How the lines of a multi-line text line up with each other.
enum class TextAlignment { Left, Center, Right };

/// The anchor as fractions of the block: (0, 0) lower-left, (1, 1) upper-right.
constexpr Vec2 AnchorFraction(TextAnchor anchor) {
  const int index = static_cast<int>(anchor);
  const float x = static_cast<float>(index % 3) * 0.5f;
  const float y = 1.0f - static_cast<float>(index / 3) * 0.5f;
  return Vec2(x, y);
}

}  // namespace engine
