#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasRegistry.h"

namespace engine {

float Canvas::ScaleFactor(Vec2 screenPixels) const {
  if (!(screenPixels.x > 0.0f && screenPixels.y > 0.0f) || !(referenceResolution.x > 0.0f) ||
      !(referenceResolution.y > 0.0f)) {
    return 1.0f;
  }
  // Blending the logarithms keeps a 2x wider and 2x taller screen both at 2x, whatever the match.
  const float byWidth = std::log2(screenPixels.x / referenceResolution.x);
  const float byHeight = std::log2(screenPixels.y / referenceResolution.y);
  const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

void Canvas::OnEnable() { CanvasRegistry::Of(scene()).Add(*this); }

void Canvas::OnDisable() {
  if (CanvasRegistry* registry = CanvasRegistry::FindIn(scene())) registry->Remove(*this);
}

}  // namespace engine
