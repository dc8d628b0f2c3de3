#pragma once
#include <vector>

#include "engine/math/Rgba.h"

namespace engine {

/// One colour stop of a ColorGradient; `time` is usually in 0..1.
struct GradientKey {
  float time = 0.0f;
  Rgba color;
};

/// Colour over a 0..1 progress (tile rows, particle life): linear blends between stops sorted by
/// time.
class ColorGradient {
 public:
  ColorGradient() = default;
  /// Takes the stops in any order; they are sorted by time (equal times keep their order).
  explicit ColorGradient(std::vector<GradientKey> keys);

  /// Colour at `t`: the first stop's colour before it, the last stop's at and after it (also past
  /// 1), a linear blend between neighbours; white for a gradient without stops.
  Rgba Evaluate(float t) const;

  /// The stops sorted by time; valid until the gradient is next changed.
  const std::vector<GradientKey>& Keys() const { return keys_; }
  /// Replaces all stops (any order; they are sorted).
  void SetKeys(std::vector<GradientKey> keys);

 private:
  std::vector<GradientKey> keys_;
};

}  // namespace engine
