/*
 * Scales each side of a screen by the clamped share on its own, so the aspect ratio may shift by a
 * rounding.
 */
#include "engine/render/gl/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelSize ScaledSceneSize(PixelSize screen, float renderScale) {
  // NaN is caught first because std::clamp would hand it straight back.
  const float scale = std::isnan(renderScale) ? kMaxRenderScale : std::clamp(renderScale, kMinRenderScale, kMaxRenderScale);
  const auto side = [scale](int pixels) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(std::max(pixels, 1)) * scale)));
  };
  return PixelSize{side(screen.width), side(screen.height)};
}

}  // namespace engine
