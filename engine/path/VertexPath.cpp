#include "engine/path/VertexPath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr float kDefaultSpacing = 0.1f;
// The curve is first flattened this many times finer than the vertex spacing, so that distances
// measured along the flattened curve are close to true arc length.
constexpr float kFlattenPerSpacing = 4.0f;
constexpr int kMinStepsPerSegment = 8;
constexpr float kTinyLength = 1e-6f;

// A point of the flattened curve: where it is on the Bezier path and how far along.
struct CurveSample {
  int segment;
  float t;
  Vec3 point;
  double distance;
};

float EstimatedLength(const std::array<Vec3, 4>& p) {
  // Between the chord (too short) and the control net (too long); good enough to pick step counts.
  const float chord = glm::length(p[3] - p[0]);
  const float net = glm::length(p[1] - p[0]) + glm::length(p[2] - p[1]) + glm::length(p[3] - p[2]);
  return 0.5f * (chord + net);
}

Vec3 NormalisedOr(Vec3 v, Vec3 fallback) {
  const float length = glm::length(v);
  return length > kTinyLength ? v / length : fallback;
}

}  // namespace

VertexPath VertexPath::FromBezier(const BezierPath& path, float spacing) {
  if (!(spacing > 0.0f) || !std::isfinite(spacing)) {
    Log::Warning("VertexPath: spacing " + std::to_string(spacing) + " is not a positive length; " +
                 std::to_string(kDefaultSpacing) + " used");
    spacing = kDefaultSpacing;
  }
  float estimate = 0.0f;
  for (int s = 0; s < path.SegmentCount(); ++s) estimate += EstimatedLength(path.Segment(s));
  const float finest = estimate / static_cast<float>(kMaxVertexCount - 2);
  if (spacing < finest) {
    Log::Warning("VertexPath: spacing " + std::to_string(spacing) + " would exceed " +
                 std::to_string(kMaxVertexCount) + " vertices; widened to " + std::to_string(finest));
    spacing = finest;
  }

  std::vector<CurveSample> curve;
  double travelled = 0.0;
  for (int s = 0; s < path.SegmentCount(); ++s) {
    const float length = EstimatedLength(path.Segment(s));
    const int steps = std::max(kMinStepsPerSegment, static_cast<int>(std::ceil(length * kFlattenPerSpacing / spacing)));
    for (int i = 0; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      const Vec3 point = path.Evaluate(s, t);
      if (!curve.empty()) travelled += glm::length(point - curve.back().point);
      curve.push_back({s, t, point, travelled});
    }
  }

  // Vertices at every `spacing` of flattened distance, then the exact end.
  VertexPath result;
  std::vector<std::pair<int, float>> params;
  std::size_t j = 0;
  // A regular vertex within a rounding error of the end would only duplicate it.
  const double lastRegular = travelled - 1e-3 * spacing;
  for (double target = 0.0; target < lastRegular; target += spacing) {
    while (j + 2 < curve.size() && curve[j + 1].distance < target) ++j;
    const CurveSample& a = curve[j];
    const CurveSample& b = curve[j + 1];
    const double gap = b.distance - a.distance;
    const float f = gap > 0.0 ? static_cast<float>((target - a.distance) / gap) : 0.0f;
    // Neighbouring samples of different segments meet at a shared anchor, where b's t is 0.
    params.emplace_back(a.segment, a.segment == b.segment ? a.t + (b.t - a.t) * f : a.t);
  }
  params.emplace_back(path.SegmentCount() - 1, 1.0f);
  if (params.size() < 2) params.insert(params.begin(), {0, 0.0f});

  float distance = 0.0f;
  for (const auto& [segment, t] : params) {
    const Vec3 point = path.Evaluate(segment, t);
    if (!result.points_.empty()) distance += glm::length(point - result.points_.back());
    result.points_.push_back(point);
    result.distances_.push_back(distance);
    result.directions_.push_back(path.Derivative(segment, t));
  }

  // Where a handle sits on its anchor the derivative vanishes; the chord to a neighbour serves.
  const std::size_t count = result.points_.size();
  Vec3 previousDirection(0.0f, 0.0f, 1.0f);
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3 chord = i + 1 < count ? result.points_[i + 1] - result.points_[i] : result.points_[i] - result.points_[i - 1];
    Vec3 direction = NormalisedOr(result.directions_[i], NormalisedOr(chord, previousDirection));
    result.directions_[i] = direction;
    previousDirection = direction;
    result.ups_.push_back(path.UpVector(direction));
  }
  return result;
}

VertexPath::Place VertexPath::Locate(float distance) const {
  if (std::isnan(distance)) distance = 0.0f;
  distance = std::clamp(distance, 0.0f, Length());
  const auto above = std::upper_bound(distances_.begin(), distances_.end(), distance);
  std::size_t index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(above - distances_.begin() - 1, 0));
  index = std::min(index, distances_.size() - 2);
  const float gap = distances_[index + 1] - distances_[index];
  const float t = gap > 0.0f ? Clamp01((distance - distances_[index]) / gap) : 1.0f;
  return {index, t};
}

Vec3 VertexPath::PointAtDistance(float distance) const {
  const Place at = Locate(distance);
  if (at.t >= 1.0f) return points_[at.index + 1];
  return points_[at.index] + (points_[at.index + 1] - points_[at.index]) * at.t;
}

Vec3 VertexPath::DirectionAtDistance(float distance) const {
  const Place at = Locate(distance);
  const Vec3 blend = directions_[at.index] + (directions_[at.index + 1] - directions_[at.index]) * at.t;
  return NormalisedOr(blend, directions_[at.t < 0.5f ? at.index : at.index + 1]);
}

Vec3 VertexPath::UpAtDistance(float distance) const {
  const Place at = Locate(distance);
  const Vec3 blend = ups_[at.index] + (ups_[at.index + 1] - ups_[at.index]) * at.t;
  return NormalisedOr(blend, ups_[at.t < 0.5f ? at.index : at.index + 1]);
}

Quat VertexPath::RotationAtDistance(float distance) const {
  return LookRotation(DirectionAtDistance(distance), UpAtDistance(distance));
}

}  // namespace engine
