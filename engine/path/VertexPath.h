#pragma once
#include <span>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/path/BezierPath.h"

namespace engine {

/// A BezierPath sampled into vertices about evenly spaced by distance along the curve, for fast
/// look-ups by distance. Every vertex lies on the curve; the first and last are the path's ends.
/// Between vertices points are blended linearly, so Length() is the length of that fine polyline.
class VertexPath {
 public:
  /// Most vertices one path may hold; a finer spacing is widened (with a warning) to stay below.
  static constexpr int kMaxVertexCount = 100000;

  /// Samples `path` with vertices `spacing` world units apart along it (the last gap may be
  /// shorter). A spacing that is not a positive number is replaced by 0.1 with a warning.
  static VertexPath FromBezier(const BezierPath& path, float spacing);

  /// Length in world units.
  float Length() const { return distances_.back(); }
  /// The point `distance` world units along the path; held at the start below 0 and at the end
  /// beyond Length() (NaN reads as 0).
  Vec3 PointAtDistance(float distance) const;
  /// Unit direction of travel at `distance`, held at the ends like PointAtDistance.
  Vec3 DirectionAtDistance(float distance) const;
  /// Unit up vector at `distance` (the path's normals angle applied), held at the ends.
  Vec3 UpAtDistance(float distance) const;
  /// Rotation at `distance` turning +z onto the direction of travel and +y onto the path's up.
  Quat RotationAtDistance(float distance) const;

  /// The vertices (at least 2), world units; valid as long as this path.
  int VertexCount() const { return static_cast<int>(points_.size()); }
  std::span<const Vec3> Vertices() const { return points_; }
  /// Distance along the path of each vertex, from 0 up to Length().
  std::span<const float> VertexDistances() const { return distances_; }

 private:
  VertexPath() = default;
  /// The vertex before `distance` and the blend towards the next one.
  struct Place {
    std::size_t index;
    float t;
  };
  Place Locate(float distance) const;

  std::vector<Vec3> points_;
  std::vector<Vec3> directions_;
  std::vector<Vec3> ups_;
  std::vector<float> distances_;
};

}  // namespace engine
