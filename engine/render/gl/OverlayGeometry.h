#pragma once
#include <span>
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/math/Vec.h"
#include "engine/render/gl/GlVertexFormats.h"
#include "engine/render/gl/TextLayout.h"

// Builders of the overlay's triangles (six vertices a quad, world space). CPU only, so the
// shapes can be checked without a GPU.

namespace engine {

/// The camera's position and screen axes in world space, for faces that turn to it.
struct ViewFrame {
  Vec3 position{0.0f};
  Vec3 right{1.0f, 0.0f, 0.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
};

/// A quad from its four corners, counter-clockwise from the lower-left one (uv (0, 0)).
void AppendQuad(std::vector<OverlayVertex>& out, const Vec3 (&corners)[4], Rgba color, OverlayShape shape,
                float shapeParameter = 0.0f, Vec2 uvMin = Vec2(0.0f), Vec2 uvMax = Vec2(1.0f));

/// A quad of `size` world units centred on `centre`, facing the camera.
void AppendBillboard(std::vector<OverlayVertex>& out, Vec3 centre, Vec2 size, const ViewFrame& view, Rgba color,
                     OverlayShape shape, float shapeParameter = 0.0f);

/// Working lists of AppendRibbon; keep one across frames so that ribbons allocate nothing.
struct RibbonScratch {
  std::vector<Vec3> path;     // the points without repeats
  std::vector<Vec3> rounded;  // the path after rounding its corners
  std::vector<float> arc;     // per point, the length of the path up to it
  std::vector<Vec3> sides;    // per segment, across it
  std::vector<Vec3> offsets;  // per point, to the ribbon's edge
};

/// A flat ribbon `width` world units wide through `points`, turned to face the camera along each
/// segment, with mitred joins (`loop` joins the last point to the first) and edges that fade over
/// a pixel, so they draw smooth at any angle. `rounding` (world units of the line's length)
/// rounds its corners: each point moves to the weighted mean of the points that far either side
/// of it along the line, the window narrowing towards the ends so that they stay put; 0 draws
/// the points as they are. Fewer than two distinct points draw nothing. `scratch` holds the
/// working lists (its contents are overwritten).
void AppendRibbon(std::vector<OverlayVertex>& out, std::span<const Vec3> points, float width, bool loop,
                  const ViewFrame& view, Rgba color, RibbonScratch& scratch, float rounding = 0.0f);
/// The same with working lists of its own, for a ribbon drawn once.
void AppendRibbon(std::vector<OverlayVertex>& out, std::span<const Vec3> points, float width, bool loop,
                  const ViewFrame& view, Rgba color, float rounding = 0.0f);

/// A soft dark disc of `radius` lying flat at `centre` (the blob shadow under a character).
void AppendGroundDisc(std::vector<OverlayVertex>& out, Vec3 centre, float radius, Rgba color);

/// The glyphs of a laid-out text block, `lineHeight` world units a line, placed in the local XY
/// plane of `localToWorld`.
void AppendTextBlock(std::vector<OverlayVertex>& out, const TextBlock& block, float lineHeight,
                     const Mat4& localToWorld, Rgba color);

}  // namespace engine
