#pragma once
#include <memory>

#include "engine/math/Rgba.h"
#include "engine/render/Texture.h"

namespace content {

/// How one section of turf looks. The texture covers one 10-unit section along u (the field's
/// length) and the whole width along v; the surface material tiles it once per section.
struct TurfStyle {
  engine::Rgba light;  // the first half of each section
  engine::Rgba dark;   // the second half
  engine::Rgba line;   // yard lines and sidelines
  int texelsAlong = 128;   // u: one section
  int texelsAcross = 256;  // v: the field's width
  float sectionLength = 10.0f;  // world units covered by u 0..1
  float fieldWidth = 40.0f;     // world units covered by v 0..1
  float yardLineWidth = 0.35f;  // world units, at every section boundary
  float halfLineWidth = 0.15f;  // world units, at each section's middle
  float halfLineStrength = 0.55f;  // 0..1 blend of the middle line over the grass
  float sidelineWidth = 0.5f;   // world units, along both long edges
  float grain = 0.035f;         // +- brightness of the per-texel speckle
};

/// Paints one section of turf: two mown greens, a yard line split over both ends (so tiled
/// sections meet on a whole line), a fainter half-way line, sidelines and a fixed speckle, the
/// same on every run.
std::shared_ptr<engine::Texture> MakeTurfTexture(const TurfStyle& style);

}  // namespace content
