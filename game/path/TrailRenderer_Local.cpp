/*
 * Keeps the stroke in the line renderer itself and answers questions about it from there, so
 * clearing or extending the line changes the answers at once. Points are appended during the
 * stroke, the checks read the point count and the two ends, and GetPositionsArray completes the
 * route with its start. A missing line renderer counts as an empty line.
 */
#include "game/path/TrailRenderer_Local.h"

#include <glm/geometric.hpp>

void TrailRenderer_Local::Awake() {
  Singleton::Awake();
  myLine = GetComponent<engine::LineRenderer>();
  // Points arrive in world units, so the object's own transform must not shift the drawn line.
  if (myLine) myLine->useWorldSpace = true;
}

int TrailRenderer_Local::PointCount() const { return myLine ? myLine->PositionCount() : 0; }

void TrailRenderer_Local::Reset() {
  lastPosition = curPosition;
  currentCount = 0;
  if (myLine) myLine->SetPositionCount(0);
}

void TrailRenderer_Local::AddPoint(engine::Vec3 newPoint) {
  if (myLine) myLine->AddPosition(newPoint);
  lastPosition = newPoint;
  ++currentCount;
}

bool TrailRenderer_Local::ReachedLimit() const { return PointCount() > kPointLimit; }

// The start goes into the stored line, not into a copy. Call this once per finished stroke, since
// a second call would put a second start point in front.
std::vector<engine::Vec3> TrailRenderer_Local::GetPositionsArray(engine::Vec3 startPos) {
  AddStartPosToLine(startPos);
  if (!myLine) return {startPos};
  return myLine->GetPositions();
}

void TrailRenderer_Local::AddStartPosToLine(engine::Vec3 startPos) {
  if (!myLine) return;
  std::vector<engine::Vec3> newPositions;
  newPositions.reserve(myLine->GetPositions().size() + 1);
  newPositions.push_back(startPos);
  for (const engine::Vec3& p : myLine->GetPositions()) newPositions.push_back(p);
  myLine->SetPositions(newPositions);
}

void TrailRenderer_Local::Disable() {
  if (myLine) myLine->SetPositionCount(0);
  SetEnabled(false);
}

bool TrailRenderer_Local::HasEnoughWayPoints() const { return PointCount() > 1; }

// Measures the straight distance between the ends, not the length drawn: a loop back to its first
// point measures 0 and fails. The count test keeps front() and back() off an empty list.
bool TrailRenderer_Local::HasEnoughLength() const {
  if (!myLine || myLine->PositionCount() < 1) return false;
  const auto& points = myLine->GetPositions();
  return glm::distance(points.front(), points.back()) > 10.0f;
}
