#pragma once
#include <span>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/gl/FontAtlas.h"

namespace engine {

/// One glyph placed in a text block. Lengths are in lines, y up, measured from the block's anchor
/// point; uv as in AtlasGlyph.
struct GlyphQuad {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
};

/// A laid-out text block: its visible glyphs and its size (lines).
struct TextBlock {
  std::vector<GlyphQuad> glyphs;
  Vec2 size{0.0f};
};

/// Lays out `text` ("\n" breaks lines) as lines 1 tall, baselines `lineSpacing` apart, each line
/// lined up by `alignment`, the whole block placed so that its `anchor` point is at the origin.
TextBlock LayOutText(const FontAtlas& font, std::span<const char32_t> text, TextAnchor anchor,
                     TextAlignment alignment, float lineSpacing);

}  // namespace engine
