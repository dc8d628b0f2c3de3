#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/routine/Routine.h"

/// A fading trail behind an object: records the object's local position whenever it has moved
/// more than `distIncrement`, and drops each point again `fadeSpeed` game seconds later.
class InvisibleTrail final : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::Transform> objToFollow;
  float distIncrement = 0.5f;  // world units of the parent space, strictly exceeded
  float fadeSpeed = 1.0f;      // lifetime of each point, game seconds

  std::int32_t currentCount = 0;

  /// Empties the line and cancels every pending drop.
  void Reset();
  /// Appends `newPoint` (local space) and schedules its drop.
  void AddPoint(engine::Vec3 newPoint);
  /// Empties the line and disables the component (no more recording); drops already waiting
  /// still fire and count `currentCount` down, leaving the line empty.
  void Disable();
  std::vector<engine::Vec3> GetPositionsArray() const;
  engine::Routine TruncateRoutine();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StopPendingDrops();

  engine::Ref<engine::LineRenderer> myLine;
  // Owner of the pending drops on the scene's scheduler: not the component itself, whose
  // routines stop when it is disabled, while the drops must outlive Disable.
  const char dropsOwner = 0;
  engine::Vec3 lastPosition{0.0f};
  engine::Vec3 curPosition{0.0f};
};
