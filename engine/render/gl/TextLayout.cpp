/*
 * Lays text out in two passes: the first sums glyph advances into one width per line, the second
 * walks a pen along each line and emits a quad per visible glyph. Both passes must treat line
 * breaks and carriage returns alike, since the second finds its widths by line number.
 */
#include "engine/render/gl/TextLayout.h"

#include <algorithm>

namespace engine {

TextBlock LayOutText(const FontAtlas& font, std::span<const char32_t> text, TextAnchor anchor,
                     TextAlignment alignment, float lineSpacing) {
  // First pass: the width of every line, for alignment.
  std::vector<float> lineWidths{0.0f};
  for (char32_t c : text) {
    if (c == U'\n') {
      lineWidths.push_back(0.0f);
    } else if (c != U'\r') {
      lineWidths.back() += font.Glyph(c).advance;
    }
  }
  TextBlock block;
  const float lines = static_cast<float>(lineWidths.size());
  // The width list starts with one entry, so empty text is still one line tall. Three lines at
  // spacing 1.2 make 1 + 2 * 1.2 = 3.4.
  block.size = Vec2(*std::max_element(lineWidths.begin(), lineWidths.end()), 1.0f + (lines - 1.0f) * lineSpacing);

  const Vec2 anchorPoint = AnchorFraction(anchor) * block.size;
  const float alignFraction = alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Center ? 0.5f : 1.0f;
  std::size_t line = 0;
  const auto lineStart = [&](std::size_t index) {
    return Vec2((block.size.x - lineWidths[index]) * alignFraction,
                block.size.y - font.Ascent() - static_cast<float>(index) * lineSpacing);
  };
  Vec2 pen = lineStart(0);
  for (char32_t c : text) {
    if (c == U'\n') {
      pen = lineStart(++line);
      continue;
    }
    if (c == U'\r') continue;
    const AtlasGlyph& glyph = font.Glyph(c);
    if (glyph.visible) {
      block.glyphs.push_back(GlyphQuad{pen + glyph.quadMin - anchorPoint, pen + glyph.quadMax - anchorPoint,
                                       glyph.uvMin, glyph.uvMax});
    }
    // Outside the visibility test, so a glyph without a quad keeps the width counted for it in the
    // first pass.
    pen.x += glyph.advance;
  }
  return block;
}

}  // namespace engine
