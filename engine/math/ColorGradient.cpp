/*
 * Blends colours between stops that SetKeys keeps sorted, the order Evaluate's binary search
 * depends on.
 */
#include "engine/math/ColorGradient.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {

ColorGradient::ColorGradient(std::vector<GradientKey> keys) { SetKeys(std::move(keys)); }

Rgba ColorGradient::Evaluate(float t) const {
  if (keys_.empty()) return Rgba{1.0f, 1.0f, 1.0f, 1.0f};
  // Written so that a NaN reads the first stop.
  if (!(t > keys_.front().time)) return keys_.front().color;
  if (t >= keys_.back().time) return keys_.back().color;
  // The checks above put t strictly inside the range, so both neighbours exist and their times
  // differ. Between stops at 0.2 and 0.6, t = 0.3 blends by 0.25. Two stops at one time make a
  // hard step.
  const auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                      [](float v, const GradientKey& k) { return v < k.time; });
  const GradientKey& k1 = *right;
  const GradientKey& k0 = *std::prev(right);
  return Lerp(k0.color, k1.color, (t - k0.time) / (k1.time - k0.time));
}

void ColorGradient::SetKeys(std::vector<GradientKey> keys) {
  keys_ = std::move(keys);
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

}  // namespace engine
