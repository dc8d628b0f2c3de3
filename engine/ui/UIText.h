#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rgba.h"
#include "engine/render/DecodedText.h"
#include "engine/render/TextAnchor.h"

// Renderer: drawn as part of CollectUiDrawList. Lay out CodePoints() inside the item's screen
// rect: block placed by `anchor` (MiddleCenter: centred in the rect), lines lined up by
// `alignment`, each line fontSize * pixelScale pixels tall (times lineSpacing). First the outline:
// the glyphs in `outlineColor` dilated by outlineWidth * pixelScale pixels (skip when 0), then the
// glyphs in `color`. Multiply both alphas by the item's alpha. No clipping: text may overflow.

namespace engine {

/// A text on the canvas; needs a RectTransform on its object. The game's UI font is heavy and
/// rounded, white with a dark outline.
class UIText final : public Component {
 public:
  // Authored
  /// UTF-8 text; "\n" breaks lines.
  std::string text;
  /// Line height in canvas reference units.
  float fontSize = 36.0f;
  float lineSpacing = 1.0f;
  Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  Rgba outlineColor{0.1f, 0.1f, 0.15f, 1.0f};
  /// Outline thickness in reference units; 0 draws none.
  float outlineWidth = 0.0f;

  /// `text` decoded into code points (bad bytes become U+FFFD), decoded again only after `text`
  /// changed; the reference lasts until then.
  const std::vector<char32_t>& CodePoints() const { return decoded_.CodePoints(text); }
  /// Moves on each time `text` changes (larger each time), so its layout can be kept until then.
  std::uint64_t TextVersion() const { return decoded_.Version(text); }

 private:
  mutable DecodedText decoded_;
};

}  // namespace engine
