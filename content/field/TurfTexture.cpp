/*
 * Paints one turf tile texel by texel, x along the field and y across it. World-unit line widths
 * first become texel counts; each texel then starts as speckled grass, which a line replaces or
 * tints. The result depends on the style alone.
 */
#include "content/field/TurfTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

namespace {

/// A fixed per-texel value in -1..1, so the speckle never changes between runs.
float Speckle(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low 16 bits give the value: 0 maps to -1 and 65535 to 1.
  return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

engine::Rgba Brighten(engine::Rgba c, float amount) {
  return {std::clamp(c.r + amount, 0.0f, 1.0f), std::clamp(c.g + amount, 0.0f, 1.0f),
          std::clamp(c.b + amount, 0.0f, 1.0f), c.a};
}

/// Texels a line of `worldWidth` covers where `texels` span `worldLength`; at least one.
int LineTexels(float worldWidth, int texels, float worldLength) {
  // With the default style a yard line is 0.35 / 10 * 128 = 4.48, so 4 texels; a width of 0 still
  // draws one.
  return std::max(1, static_cast<int>(std::lround(worldWidth / worldLength * static_cast<float>(texels))));
}

}  // namespace

std::shared_ptr<engine::Texture> MakeTurfTexture(const TurfStyle& style) {
  const int along = std::max(8, style.texelsAlong);
  const int across = std::max(8, style.texelsAcross);
  auto texture = std::make_shared<engine::Texture>(along, across);
  texture->repeat = true;
  texture->smooth = true;

  // The yard line straddles u = 0: half of it at each end of the tile.
  const int yardHalf = std::max(1, LineTexels(style.yardLineWidth, along, style.sectionLength) / 2);
  const int halfLine = LineTexels(style.halfLineWidth, along, style.sectionLength);
  // Centred on the change of green: 2 texels of 128 start at 63 and cover 63 and 64.
  const int halfLineStart = along / 2 - halfLine / 2;
  const int sideline = LineTexels(style.sidelineWidth, across, style.fieldWidth);

  for (int x = 0; x < along; ++x) {
    const bool firstHalf = x < along / 2;
    const bool yardLine = x < yardHalf || x >= along - yardHalf;
    const bool middleLine = x >= halfLineStart && x < halfLineStart + halfLine;
    for (int y = 0; y < across; ++y) {
      engine::Rgba grass = Brighten(firstHalf ? style.light : style.dark, style.grain * Speckle(x, y));
      const bool sidelineHere = y < sideline || y >= across - sideline;
      engine::Rgba texel = grass;
      // Full lines are tested first, so the fainter middle line stops at the sidelines.
      if (yardLine || sidelineHere) {
        texel = style.line;
      } else if (middleLine) {
        texel = engine::Lerp(grass, style.line, style.halfLineStrength);
      }
      // Keeps the turf opaque whatever alpha the style's colours carry.
      texel.a = 1.0f;
      texture->SetPixel(x, y, texel);
    }
  }
  return texture;
}

}  // namespace content
