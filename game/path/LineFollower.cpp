/*
 * Each frame takes one step towards the current waypoint, or one sample along a curve around it,
 * and moves the index on when that leg is done. Waypoints are copied from the line on enabling or
 * handed in through StartFollow, so later edits to the line have no effect until then.
 */
#include "game/path/LineFollower.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/time/Clock.h"

namespace {
engine::Vec3 QuadraticBezier(engine::Vec3 a, engine::Vec3 c, engine::Vec3 b, float u) {
  // Three nested linear blends give the curve: it starts at a, ends at b and is only drawn towards
  // c.
  return engine::Lerp(engine::Lerp(a, c, u), engine::Lerp(c, b, u), u);
}
}  // namespace

void LineFollower::OnEnable() {
  if (lineToFollow) {
    const std::vector<engine::Vec3>& points = lineToFollow->GetPositions();
    // A longer line is cut to its first 500 points.
    const std::size_t count = std::min<std::size_t>(points.size(), kMaxWaypoints);
    wayPoints.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count));
  }
  completed = false;
}

void LineFollower::StartFollow(std::span<const engine::Vec3> points) {
  if (lineToFollow) wayPoints.assign(points.begin(), points.end());
  completed = false;
}

// The index may stand one past the end after a finished run; wrap it so it always names a point.
engine::Vec3 LineFollower::Current(std::int32_t index) const {
  const auto n = static_cast<std::int32_t>(wayPoints.size());
  // The remainder of a negative number is negative in C++, hence the added n: index -1 of 4 points
  // gives 3. An empty list would divide by zero, so Update returns before any lookup.
  return wayPoints[static_cast<std::size_t>(((index % n) + n) % n)];
}
engine::Vec3 LineFollower::Prevoius(std::int32_t index) const { return Current(index - 1); }
engine::Vec3 LineFollower::Next(std::int32_t index) const { return Current(index + 1); }

void LineFollower::IncreaseIndex() {
  ++currentPoint;
  if (currentPoint == static_cast<std::int32_t>(wayPoints.size())) {
    if (justOnce) {
      completed = true;
    } else {
      currentPoint = 0;
    }
  }
}

void LineFollower::Update() {
  if (completed || wayPoints.empty()) return;
  if (smooth) {
    FollowSmooth();
  } else {
    FollowClumsy();
  }
}

void LineFollower::FollowClumsy() {
  const float step = speed * Time().DeltaTime();
  const engine::Vec3 target = Current(currentPoint);
  transform().LookAt(target);
  const engine::Vec3 position = engine::MoveTowards(transform().Position(), target, step);
  transform().SetPosition(position);
  const engine::Vec3 gap = position - target;
  // The strict comparison keeps a frozen frame, whose step is 0, from advancing the index even
  // when the object stands on the waypoint.
  if (glm::dot(gap, gap) < step * step) IncreaseIndex();
}

void LineFollower::FollowSmooth() {
  const engine::Vec3 c = Current(currentPoint);
  // Curves run from midpoint to midpoint with the waypoint as control, so neighbours share an end
  // and the object rounds the corner without touching it.
  const engine::Vec3 a = (Prevoius(currentPoint) + c) * 0.5f;
  const engine::Vec3 b = (c + Next(currentPoint)) * 0.5f;
  if (i < iterations) {
    const float u = engine::Clamp01((1.0f / static_cast<float>(iterations)) * static_cast<float>(i));
    transform().LookAt(engine::Lerp(a, c, u));
    transform().SetPosition(QuadraticBezier(a, c, b, u));
    ++i;
    return;
  }
  // Sample 0 would repeat the end of the curve before, so counting starts at 1: 10 iterations give
  // the shares 0.1 to 0.9, then this frame changes over without moving.
  i = 1;
  IncreaseIndex();
  if (completed) return;
  const engine::Vec3 m = QuadraticBezier(a, Current(currentPoint), b, 0.5f);
  const float step = speed * Time().DeltaTime();
  // A frozen frame (step 0) would make the next curve endless; keep the last count then.
  if (step > 0.0f) iterations = static_cast<std::int32_t>((glm::length(a - m) + glm::length(b - m)) / step);
}
