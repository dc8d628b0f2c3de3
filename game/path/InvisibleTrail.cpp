/*
 * Update samples the followed object and passes far enough moves to AddPoint, which starts one
 * delayed TruncateRoutine per point. With `fadeSpeed` unchanged, drops fall due in the order their
 * points were added, so each removes the oldest.
 */
#include "game/path/InvisibleTrail.h"

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"

void InvisibleTrail::Awake() {
  myLine = GetComponent<engine::LineRenderer>();
  // The recorded points are local positions; read as world space they would draw the trail
  // elsewhere.
  if (myLine) myLine->useWorldSpace = false;
  Reset();
}

void InvisibleTrail::Reset() {
  // Waiting drops belong to points about to vanish; a reset forgets them along with the points.
  StopPendingDrops();
  curPosition = lastPosition = objToFollow ? objToFollow->localPosition : engine::Vec3(0.0f);
  currentCount = 0;
  if (myLine) myLine->SetPositionCount(0);
}

void InvisibleTrail::Update() {
  if (!objToFollow) return;
  curPosition = objToFollow->localPosition;
  // Measured from the last recorded point, not the last frame, so slow movement adds up: at 0.5,
  // steps of 0.3 record on the second.
  if (glm::distance(curPosition, lastPosition) > distIncrement) AddPoint(curPosition);
}

void InvisibleTrail::AddPoint(engine::Vec3 newPoint) {
  if (myLine) myLine->AddPosition(newPoint);
  lastPosition = newPoint;
  ++currentCount;
  scene().Scheduler().Routines().Start(&dropsOwner, TruncateRoutine());
}

engine::Routine InvisibleTrail::TruncateRoutine() {
  co_await engine::ScaledWait{fadeSpeed};
  if (currentCount < 1 || !myLine) co_return;
  // Drop the oldest point; after Disable the line may already be shorter than the count.
  std::vector<engine::Vec3> newPositions;
  const std::vector<engine::Vec3>& points = myLine->GetPositions();
  // Starting at 1 leaves out the oldest: three points with a count of 3 keep indices 1 and 2, and
  // the count becomes 2.
  for (std::size_t i = 1; i < points.size() && static_cast<std::int32_t>(i) < currentCount; ++i) {
    newPositions.push_back(points[i]);
  }
  currentCount -= 1;
  myLine->SetPositions(newPositions);
}

void InvisibleTrail::Disable() {
  if (myLine) myLine->SetPositionCount(0);
  SetEnabled(false);
}

// The scheduler belongs to the scene, so a drop left waiting could resume on a destroyed
// component.
void InvisibleTrail::OnDestroy() { StopPendingDrops(); }

void InvisibleTrail::StopPendingDrops() { scene().Scheduler().Routines().StopAll(&dropsOwner); }

std::vector<engine::Vec3> InvisibleTrail::GetPositionsArray() const {
  return myLine ? myLine->GetPositions() : std::vector<engine::Vec3>{};
}
