#pragma once
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlVertexFormats.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/ui/UiDrawList.h"

// Builders of the UI's triangles in screen pixels (six vertices a quad). CPU only.

namespace engine {

/// A rectangle of `rect` pixels, corners rounded by `radiusPixels` (at most half the shorter
/// side), colours blended from `bottom` to `top` (equal for a flat fill).
void AppendUiRect(std::vector<UiVertex>& out, const Rect& rect, float radiusPixels, Rgba bottom, Rgba top);

/// A UIImage item: its rect in its colour, alpha times the item's alpha; nothing when that is 0.
void AppendUiImage(std::vector<UiVertex>& out, const UiDrawItem& item);

/// A UIText item whose text is laid out as `block` (LayOutText of its code points and settings):
/// the outline pass (when it has one), then the glyphs, alphas times the item's; the outline's
/// alpha also times the text colour's, so a text faded out takes its outline along. A pass of
/// alpha 0 adds nothing.
void AppendUiText(std::vector<UiVertex>& out, const TextBlock& block, const UiDrawItem& item);

}  // namespace engine
