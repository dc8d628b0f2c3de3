#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "game/core/Singleton.h"

/// The drawn route's store: a world-space polyline to which the path input appends one point
/// per frame of finger movement, and which hands the finished route over with the runner's
/// position put in front. The polyline's points are the only source of truth.
class TrailRenderer_Local final : public VarnelUtility::Singleton<TrailRenderer_Local> {
 public:
  static constexpr int kPointLimit = 300;  // a stroke ends at the 301st point

  // Authored
  float distIncrement = 0.0f;  // kept for the scene; nothing reads it
  float fadeSpeed = 0.0f;      // kept for the scene; nothing reads it

  std::int32_t currentCount = 0;  // points appended since the last reset

  /// Empties the line.
  void Reset();
  /// Appends `newPoint` (world units); no spacing test.
  void AddPoint(engine::Vec3 newPoint);
  /// More than 300 points.
  bool ReachedLimit() const;
  /// Puts `startPos` in front of the line and returns all its points in drawing order.
  std::vector<engine::Vec3> GetPositionsArray(engine::Vec3 startPos);
  /// Empties the line and disables this component.
  void Disable();
  /// More than one point.
  bool HasEnoughWayPoints() const;
  /// First and last points more than 10 units apart.
  bool HasEnoughLength() const;
  int PointCount() const;

 protected:
  void Awake() override;

 private:
  void AddStartPosToLine(engine::Vec3 startPos);

  engine::Ref<engine::LineRenderer> myLine;
  engine::Vec3 lastPosition{0.0f};
  engine::Vec3 curPosition{0.0f};
};
