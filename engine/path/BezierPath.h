#pragma once
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

/// How a BezierPath places its automatic control points and turns its normals.
struct BezierPathSettings {
  /// Length of each automatic control handle as a fraction of the distance from its anchor to
  /// the neighbouring anchor on that side: 0 gives the polyline itself, 0.01 a polyline with
  /// barely rounded corners, 0.3 to 0.5 wide curves. Taken in [0, 1].
  float controlLength = 0.3f;
  /// Degrees by which the path's up vector is turned about the direction of travel (see
  /// BezierPath::UpVector). 0 keeps it as close to world up as possible.
  float normalsAngle = 0.0f;
};

/// An open cubic Bezier path through anchor points in 3D, with automatic control points.
///
/// Automatic control points: at each inner anchor the tangent is the bisector of the directions
/// to the previous and to the next anchor (for evenly spaced anchors that is the direction of the
/// chord through the two neighbours). The anchor's two handles lie on that tangent, the forward
/// one at controlLength × the distance to the next anchor, the backward one at controlLength ×
/// the distance to the previous anchor. The first and last anchors aim their single handle at the
/// neighbouring anchor's handle, with the same length rule. Collinear anchors therefore give a
/// straight path, and a short control length keeps the path within a hair of the polyline.
class BezierPath {
 public:
  /// Builds the path through `anchors` (world units, in order). Fewer than two anchors, or an
  /// anchor that is not finite, builds nothing: a warning is logged and nullopt returned, which
  /// the caller must check. Settings out of range are clamped with a warning.
  static std::optional<BezierPath> Create(std::span<const Vec3> anchors, BezierPathSettings settings = {});

  /// Anchors (at least 2) and the segments between them.
  int AnchorCount() const { return static_cast<int>(points_.size() / 3) + 1; }
  int SegmentCount() const { return AnchorCount() - 1; }
  /// Anchor `index`, 0 .. AnchorCount() - 1 (clamped into range).
  Vec3 Anchor(int index) const;
  /// The four points of segment `index` (clamped into range): anchor, its forward handle, the
  /// next anchor's backward handle, the next anchor.
  std::array<Vec3, 4> Segment(int index) const;
  /// Point of segment `index` at curve parameter t in [0, 1] (clamped).
  Vec3 Evaluate(int index, float t) const;
  /// Derivative of segment `index` at t (world units per unit of t; may be zero where a handle
  /// sits on its anchor).
  Vec3 Derivative(int index, float t) const;
  /// The settings in force (after clamping).
  const BezierPathSettings& Settings() const { return settings_; }

  /// The path's up vector for a direction of travel: world up made perpendicular to `direction`,
  /// then turned by the normals angle about `direction` (positive turns up towards the left of
  /// travel, so 90 degrees lays it flat, pointing left). A vertical direction uses +z as the
  /// untwisted up.
  Vec3 UpVector(Vec3 direction) const;

 private:
  BezierPath(std::vector<Vec3> points, BezierPathSettings settings)
      : points_(std::move(points)), settings_(settings) {}

  // Anchors and handles interleaved: a0, out0, in1, a1, out1, in2, a2, ...
  std::vector<Vec3> points_;
  BezierPathSettings settings_;
};

}  // namespace engine
