#pragma once
#include <algorithm>
#include <cmath>

#include "engine/math/Vec.h"

namespace engine {

/// A colour with straight (not premultiplied) alpha; each channel 0..1, linear blend space.
struct Rgba {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  /// Colour from 0..255 channel values as designers write them; out-of-range values are clamped.
  static Rgba FromBytes(int r, int g, int b, int a = 255) {
    const auto channel = [](int v) { return static_cast<float>(std::clamp(v, 0, 255)) / 255.0f; };
    return Rgba{channel(r), channel(g), channel(b), channel(a)};
  }
};

/// Channel-wise blend from `from` to `to`; t is clamped to [0, 1].
inline Rgba Lerp(const Rgba& from, const Rgba& to, float t) {
  return Rgba{Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t),
              Lerp(from.a, to.a, t)};
}

/// True when every channel differs by at most `eps`.
inline bool NearlyEqual(const Rgba& x, const Rgba& y, float eps = 1e-4f) {
  return std::fabs(x.r - y.r) <= eps && std::fabs(x.g - y.g) <= eps &&
         std::fabs(x.b - y.b) <= eps && std::fabs(x.a - y.a) <= eps;
}

}  // namespace engine
