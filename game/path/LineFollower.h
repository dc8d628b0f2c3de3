#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"

/// Moves its object along waypoints at a set speed, facing where it goes: straight from point
/// to point, or (`smooth`) along quadratic Bezier curves that round every corner. Waypoints
/// wrap around at both ends.
class LineFollower final : public engine::Component {
 public:
  static constexpr int kMaxWaypoints = 500;

  // Authored
  float speed = 5.0f;  // world units per game second
  engine::Ref<engine::LineRenderer> lineToFollow;
  bool justOnce = true;
  bool smooth = false;
  std::int32_t iterations = 10;  // frames per curve in smooth mode
  float radius = 0.0f;           // kept for the scene; nothing reads it

  /// Takes `points` as the waypoints (only while a line to follow is set) and starts again.
  void StartFollow(std::span<const engine::Vec3> points);
  bool Completed() const { return completed; }
  std::int32_t CurrentPointIndex() const { return currentPoint; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  engine::Vec3 Prevoius(std::int32_t index) const;
  engine::Vec3 Current(std::int32_t index) const;
  engine::Vec3 Next(std::int32_t index) const;
  void IncreaseIndex();
  void FollowClumsy();
  void FollowSmooth();

  bool completed = false;
  std::vector<engine::Vec3> wayPoints;
  std::int32_t currentPoint = 0;
  std::int32_t i = 1;
};
