#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Rgba.h"
#include "engine/render/Texture.h"

// Renderer: drawn as part of CollectUiDrawList: fill the item's screen rect with `color` times
// the texture (stretched over the rect; white without one), its corners rounded with a radius of
// cornerRadius * pixelScale pixels (at most half the shorter side), alpha times the item's alpha.

namespace engine {

/// A coloured, optionally textured, optionally rounded rectangle on the canvas; needs a
/// RectTransform on its object.
class UIImage final : public Component {
 public:
  // Authored
  Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
  std::shared_ptr<Texture> texture;
  /// Corner radius in reference units; 0 gives square corners.
  float cornerRadius = 0.0f;
  /// Counts for ContainsScreenPoint when looking for what a tap hit.
  bool raycastTarget = true;
};

}  // namespace engine
