/*
 * Turns UI rectangles, images and laid-out text into screen-pixel triangles appended to the
 * caller's list. Images become rounded rectangles, while text becomes one quad per glyph and pass;
 * both end in AppendQuad, which adds the data a fragment needs to find its place in the quad. Item
 * alpha and pixel scale are applied here, so the vertices carry final values.
 */
#include "engine/render/gl/UiGeometry.h"

#include <algorithm>

#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace engine {
namespace {

Vec4 WithAlpha(Rgba c, float alpha) { return Vec4(c.r, c.g, c.b, c.a * alpha); }

void AppendQuad(std::vector<UiVertex>& out, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 bottom, Vec4 top,
                Vec4 params) {
  const Vec2 centre = (min + max) * 0.5f;
  const Vec2 half = (max - min) * 0.5f;
  const Vec2 corners[4] = {min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)};
  const Vec2 uvs[4] = {uvMin, Vec2(uvMax.x, uvMin.y), uvMax, Vec2(uvMin.x, uvMax.y)};
  for (int index : {0, 1, 2, 0, 2, 3}) {
    const Vec2 p = corners[index];
    // Corners 2 and 3 are the upper ones, as y points up. A quad from (10, 20) to (30, 60) has
    // centre (20, 40), so corner 2 gets local (10, 20, 10, 20).
    out.push_back(UiVertex{p, uvs[index], index >= 2 ? top : bottom, Vec4(p - centre, half), params});
  }
}

}  // namespace

void AppendUiRect(std::vector<UiVertex>& out, const Rect& rect, float radiusPixels, Rgba bottom, Rgba top) {
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  // A 100 x 40 rectangle asked for radius 30 gets 20. The return above keeps the upper bound
  // positive, which std::clamp needs.
  const float radius = std::clamp(radiusPixels, 0.0f, std::min(rect.width, rect.height) * 0.5f);
  AppendQuad(out, rect.Min(), rect.Max(), Vec2(0.0f), Vec2(1.0f), WithAlpha(bottom, 1.0f), WithAlpha(top, 1.0f),
             Vec4(static_cast<float>(UiShape::RoundedRect), radius, 0.0f, 0.0f));
}

void AppendUiImage(std::vector<UiVertex>& out, const UiDrawItem& item) {
  Rgba color = item.image->color;
  color.a *= item.alpha;
  if (color.a <= 0.0f) return;  // a clear image (a touch catcher): every pixel it covered would be shaded for nothing
  AppendUiRect(out, item.screenRect, item.image->cornerRadius * item.pixelScale, color, color);
}

void AppendUiText(std::vector<UiVertex>& out, const TextBlock& block, const UiDrawItem& item) {
  const UIText& text = *item.text;
  if (block.glyphs.empty()) return;
  const float linePixels = text.fontSize * item.pixelScale;
  const float pixelsPerAtlasPixel = linePixels / static_cast<float>(FontAtlas::kLinePixels);
  // The block is laid out around its own anchor point, so that point is put at the matching place
  // in the item's rectangle.
  const Vec2 origin = item.screenRect.Min() + AnchorFraction(text.anchor) * item.screenRect.Size();
  // The distance field reaches kPadding atlas pixels out: a thicker outline would be cut square.
  const float widestOutline = (FontAtlas::kPadding - 1) * pixelsPerAtlasPixel;
  const float outline = std::min(text.outlineWidth * item.pixelScale, widestOutline);

  const auto pass = [&](Rgba color, float grow) {
    const Vec4 tint = WithAlpha(color, item.alpha);
    if (tint.a <= 0.0f) return;
    const Vec4 params(static_cast<float>(UiShape::Glyph), 0.0f, grow, pixelsPerAtlasPixel);
    for (const GlyphQuad& glyph : block.glyphs) {
      AppendQuad(out, origin + glyph.min * linePixels, origin + glyph.max * linePixels, glyph.uvMin, glyph.uvMax, tint,
                 tint, params);
    }
  };
  // The outline belongs to the text: it fades with the text's own alpha as well.
  Rgba outlineColor = text.outlineColor;
  // pass multiplies by the item's alpha afterwards: outline 0.8, text 0.5 and item 0.5 give 0.2.
  outlineColor.a *= text.color.a;
  // The outline goes in first so that the glyphs follow it in the list and are drawn over it.
  if (outline > 0.0f && outlineColor.a > 0.0f) pass(outlineColor, outline);
  pass(text.color, 0.0f);
}

}  // namespace engine
