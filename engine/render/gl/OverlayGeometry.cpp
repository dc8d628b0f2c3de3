/*
 * Turns billboards, ribbons, ground discs and laid-out text into world-space triangles appended to
 * the caller's list, which is never cleared here. The shapes work out four corners at a time and
 * hand them to AppendQuad, which writes six vertices with one colour and shape code. Ribbons take
 * the longest path: repeats are dropped, corners optionally rounded, a side vector found for each
 * segment, and neighbouring sides merged into one offset per point before the quads are written.
 */
#include "engine/render/gl/OverlayGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

Vec4 ToVec4(Rgba c) { return Vec4(c.r, c.g, c.b, c.a); }

// Unit vector across a ribbon segment from a to b, in the plane facing the camera.
std::optional<Vec3> SideOf(Vec3 a, Vec3 b, Vec3 camera) {
  const Vec3 along = b - a;
  // Perpendicular to both the segment and the line from its midpoint to the camera, so the ribbon
  // shows its full width there.
  Vec3 side = glm::cross(along, camera - (a + b) * 0.5f);
  const float length = glm::length(side);
  if (length < 1e-8f) return std::nullopt;  // seen end-on: no width to show
  return side / length;
}

/// `path` with its corners rounded over `rounding` world units of its length (see AppendRibbon),
/// written to `rounded`; an open path keeps its two ends.
void RoundCorners(const std::vector<Vec3>& path, float rounding, std::vector<float>& arc, std::vector<Vec3>& rounded) {
  const std::size_t n = path.size();
  arc.resize(n);
  arc[0] = 0.0f;
  for (std::size_t i = 1; i < n; ++i) arc[i] = arc[i - 1] + glm::distance(path[i - 1], path[i]);
  rounded.resize(n);
  // It never has to step back: arc[i] - reach is the largest of arc[i] - rounding, 0 and 2 *
  // arc[i] - arc[n - 1], none of which falls as i grows.
  std::size_t first = 0;  // the window's first point, moving on with i
  for (std::size_t i = 0; i < n; ++i) {
    // Points at arc 0, 1, 2, 3, 4 with rounding 2 get reaches 0, 1, 2, 1, 0, so both ends are
    // copied unchanged.
    const float reach = std::min({rounding, arc[i], arc[n - 1] - arc[i]});
    if (reach <= 1e-6f) {
      rounded[i] = path[i];
      continue;
    }
    while (arc[first] < arc[i] - reach) ++first;
    Vec3 sum(0.0f);
    float weights = 0.0f;
    // A point with no neighbour inside its reach keeps its place, so rounding shows only where
    // points lie closer together than `rounding`.
    for (std::size_t j = first; j < n && arc[j] <= arc[i] + reach; ++j) {
      const float weight = 1.0f - std::abs(arc[j] - arc[i]) / reach;  // a tent: near points count most
      sum += path[j] * weight;
      weights += weight;
    }
    rounded[i] = weights > 0.0f ? sum / weights : path[i];
  }
}

}  // namespace

void AppendQuad(std::vector<OverlayVertex>& out, const Vec3 (&corners)[4], Rgba color, OverlayShape shape,
                float shapeParameter, Vec2 uvMin, Vec2 uvMax) {
  const Vec2 uvs[4] = {uvMin, Vec2(uvMax.x, uvMin.y), uvMax, Vec2(uvMin.x, uvMax.y)};
  const Vec2 shapeValue(static_cast<float>(shape), shapeParameter);
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  for (int index : {0, 1, 2, 0, 2, 3}) {
    out.push_back(OverlayVertex{corners[index], uvs[index], ToVec4(color), shapeValue});
  }
}

void AppendBillboard(std::vector<OverlayVertex>& out, Vec3 centre, Vec2 size, const ViewFrame& view, Rgba color,
                     OverlayShape shape, float shapeParameter) {
  const Vec3 right = view.right * (size.x * 0.5f);
  const Vec3 up = view.up * (size.y * 0.5f);
  const Vec3 corners[4] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
  AppendQuad(out, corners, color, shape, shapeParameter);
}

void AppendRibbon(std::vector<OverlayVertex>& out, std::span<const Vec3> points, float width, bool loop,
                  const ViewFrame& view, Rgba color, RibbonScratch& scratch, float rounding) {
  // Repeated points would give segments of no direction.
  std::vector<Vec3>& raw = scratch.path;
  raw.clear();
  for (const Vec3& p : points) {
    // Measured from the last point kept, not the last one read, so a run of tiny steps still adds
    // a point once it has gone far enough.
    if (raw.empty() || glm::distance(raw.back(), p) > 1e-5f) raw.push_back(p);
  }
  // Repeating the first point makes the closing segment an ordinary one: a square's 4 points
  // become 5, giving 4 segments.
  if (loop && raw.size() > 2 && glm::distance(raw.front(), raw.back()) > 1e-5f) raw.push_back(raw.front());
  if (raw.size() < 2) return;
  const bool rounds = rounding > 0.0f && std::isfinite(rounding) && !loop && raw.size() > 2;
  if (rounds) RoundCorners(raw, rounding, scratch.arc, scratch.rounded);
  const std::vector<Vec3>& path = rounds ? scratch.rounded : raw;

  const std::size_t segments = path.size() - 1;
  std::vector<Vec3>& sides = scratch.sides;
  sides.resize(segments);
  Vec3 last(0.0f, 1.0f, 0.0f);
  for (std::size_t i = 0; i < segments; ++i) {
    // A segment seen end-on borrows the side of the one before it, or world up at the start.
    last = SideOf(path[i], path[i + 1], view.position).value_or(last);
    sides[i] = last;
  }
  // Ends are mitred together only with at least three segments; a shorter loop keeps plain ends.
  const bool closed = loop && path.size() > 3;
  const float half = width * 0.5f;
  std::vector<Vec3>& offsets = scratch.offsets;
  offsets.resize(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const bool first = i == 0, lastPoint = i == segments;
    Vec3 before = first ? (closed ? sides[segments - 1] : sides[0]) : sides[i - 1];
    Vec3 after = lastPoint ? (closed ? sides[0] : sides[segments - 1]) : sides[i];
    Vec3 mitre = before + after;
    if (glm::length(mitre) < 1e-4f) mitre = after;  // a U-turn: no mitre to speak of
    mitre = glm::normalize(mitre);
    // Longer at sharp corners so the ribbon keeps its width, capped so spikes stay short.
    const float stretch = 1.0f / std::max(glm::dot(mitre, after), 0.4f);
    // At a right-angle turn the dot product is about 0.707, so the offset is about 1.41 half
    // widths; the 0.4 floor limits it to 2.5.
    offsets[i] = mitre * (half * stretch);
  }
  for (std::size_t i = 0; i < segments; ++i) {
    // Neighbouring quads use the same offset at their shared point, so no gap opens at the join.
    // This corner order also makes uv.y run from 0 to 1 across the ribbon, as Band expects.
    const Vec3 corners[4] = {path[i] - offsets[i], path[i + 1] - offsets[i + 1], path[i + 1] + offsets[i + 1],
                             path[i] + offsets[i]};
    AppendQuad(out, corners, color, OverlayShape::Band);
  }
}

void AppendRibbon(std::vector<OverlayVertex>& out, std::span<const Vec3> points, float width, bool loop,
                  const ViewFrame& view, Rgba color, float rounding) {
  RibbonScratch scratch;
  AppendRibbon(out, points, width, loop, view, color, scratch, rounding);
}

void AppendGroundDisc(std::vector<OverlayVertex>& out, Vec3 centre, float radius, Rgba color) {
  const Vec3 x(radius, 0.0f, 0.0f), z(0.0f, 0.0f, radius);
  const Vec3 corners[4] = {centre - x - z, centre + x - z, centre + x + z, centre - x + z};
  // The fade begins at 0.35 of the radius, so 0.7 units out for a radius of 2.
  AppendQuad(out, corners, color, OverlayShape::SoftDisc, 0.35f);
}

void AppendTextBlock(std::vector<OverlayVertex>& out, const TextBlock& block, float lineHeight,
                     const Mat4& localToWorld, Rgba color) {
  // Glyph positions are in lines, so they are scaled before the matrix: with lineHeight 0.5, (2,
  // 1) becomes local (1, 0.5). The w of 1 lets the matrix's translation apply.
  const auto world = [&](float x, float y) { return Vec3(localToWorld * Vec4(x * lineHeight, y * lineHeight, 0.0f, 1.0f)); };
  for (const GlyphQuad& glyph : block.glyphs) {
    const Vec3 corners[4] = {world(glyph.min.x, glyph.min.y), world(glyph.max.x, glyph.min.y),
                             world(glyph.max.x, glyph.max.y), world(glyph.min.x, glyph.max.y)};
    AppendQuad(out, corners, color, OverlayShape::Glyph, 0.0f, glyph.uvMin, glyph.uvMax);
  }
}

}  // namespace engine
