/*
 * Turns a list of anchors into a chain of cubic Bezier segments and answers queries on it. Create
 * checks the anchors, corrects the settings and computes the handles once; after that the points
 * are only read. Evaluate and Derivative both fetch their four points through Segment, so they
 * share its index clamping. UpVector depends on the settings and the given direction, not on the
 * points.
 */
#include "engine/path/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Below this a distance between points counts as zero: its direction would be rounding noise.
constexpr float kTinyLength = 1e-6f;

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 DirectionOrZero(Vec3 v) {
  const float length = glm::length(v);
  return length > kTinyLength ? v / length : Vec3(0.0f);
}

BezierPathSettings Sanitised(BezierPathSettings settings) {
  // The negated range test also catches NaN, which std::clamp would pass through, so NaN becomes 0
  // separately.
  if (!(settings.controlLength >= 0.0f && settings.controlLength <= 1.0f)) {
    Log::Warning("BezierPath: control length " + std::to_string(settings.controlLength) +
                 " is outside [0, 1]; clamped");
    settings.controlLength = std::isnan(settings.controlLength) ? 0.0f : std::clamp(settings.controlLength, 0.0f, 1.0f);
  }
  if (!std::isfinite(settings.normalsAngle)) {
    Log::Warning("BezierPath: normals angle is not finite; 0 used");
    settings.normalsAngle = 0.0f;
  }
  return settings;
}

}  // namespace

std::optional<BezierPath> BezierPath::Create(std::span<const Vec3> anchors, BezierPathSettings settings) {
  if (anchors.size() < 2) {
    Log::Warning("BezierPath: a path needs at least two anchor points, got " + std::to_string(anchors.size()));
    return std::nullopt;
  }
  for (std::size_t i = 0; i < anchors.size(); ++i) {
    if (!IsFinite(anchors[i])) {
      Log::Warning("BezierPath: anchor " + std::to_string(i) + " is not a finite point; no path built");
      return std::nullopt;
    }
  }
  settings = Sanitised(settings);
  const float k = settings.controlLength;
  const std::size_t n = anchors.size();

  // Anchor i sits at 3i with its handles beside it, and the two ends have one handle each: 3
  // anchors give 7 points, with anchors at 0, 3 and 6.
  std::vector<Vec3> points(3 * n - 2);
  for (std::size_t i = 0; i < n; ++i) points[3 * i] = anchors[i];

  // Inner anchors first: the end handles aim at them.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const Vec3 toPrevious = anchors[i - 1] - anchors[i];
    const Vec3 toNext = anchors[i + 1] - anchors[i];
    // Subtracting unit directions keeps a distant neighbour from dominating: with the previous
    // anchor towards -x and the next towards +z, the tangent is about (0.71, 0, 0.71) whatever the
    // distances.
    Vec3 tangent = DirectionOrZero(DirectionOrZero(toNext) - DirectionOrZero(toPrevious));
    // A path that doubles back on itself has no bisector; run the handles along the way out.
    if (tangent == Vec3(0.0f)) tangent = DirectionOrZero(toNext);
    points[3 * i - 1] = anchors[i] - tangent * (k * glm::length(toPrevious));
    points[3 * i + 1] = anchors[i] + tangent * (k * glm::length(toNext));
  }
  // With two anchors there is no inner handle to aim at, so the ends aim at each other and the
  // segment is straight.
  const Vec3 firstAim = n > 2 ? points[2] : anchors[1];
  points[1] = anchors[0] + DirectionOrZero(firstAim - anchors[0]) * (k * glm::length(anchors[1] - anchors[0]));
  const Vec3 lastAim = n > 2 ? points[3 * n - 5] : anchors[0];
  points[3 * n - 4] =
      anchors[n - 1] + DirectionOrZero(lastAim - anchors[n - 1]) * (k * glm::length(anchors[n - 1] - anchors[n - 2]));

  return BezierPath(std::move(points), settings);
}

Vec3 BezierPath::Anchor(int index) const {
  index = std::clamp(index, 0, AnchorCount() - 1);
  return points_[3 * static_cast<std::size_t>(index)];
}

std::array<Vec3, 4> BezierPath::Segment(int index) const {
  const std::size_t first = 3 * static_cast<std::size_t>(std::clamp(index, 0, SegmentCount() - 1));
  return {points_[first], points_[first + 1], points_[first + 2], points_[first + 3]};
}

Vec3 BezierPath::Evaluate(int index, float t) const {
  const auto [p0, p1, p2, p3] = Segment(index);
  t = Clamp01(t);
  const float u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vec3 BezierPath::Derivative(int index, float t) const {
  const auto [p0, p1, p2, p3] = Segment(index);
  t = Clamp01(t);
  const float u = 1.0f - t;
  return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
}

Vec3 BezierPath::UpVector(Vec3 direction) const {
  const Vec3 forward = DirectionOrZero(direction);
  const Vec3 worldUp(0.0f, 1.0f, 0.0f);
  // Removes the part of world up that lies along the travel direction; vertical travel leaves
  // nothing, hence the +z fallback.
  Vec3 up = DirectionOrZero(worldUp - forward * glm::dot(worldUp, forward));
  if (up == Vec3(0.0f)) up = Vec3(0.0f, 0.0f, 1.0f);
  // Without a direction there is no axis to turn about, so plain world up is returned.
  if (forward == Vec3(0.0f)) return up;
  return Rotate(AngleAxis(settings_.normalsAngle, forward), up);
}

}  // namespace engine
