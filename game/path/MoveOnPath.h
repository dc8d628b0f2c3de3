#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Transform.h"
#include "engine/path/PathHolder.h"
#include "game/core/PlayerData.h"
#include "game/core/Singleton.h"

/// Turns an accepted route into a smooth Bezier path and, once the Action phase has begun,
/// carries the runner along it at the run speed. At the path's end without a touchdown the Path
/// phase opens again from where the runner stands.
class MoveOnPath final : public VarnelUtility::Singleton<MoveOnPath> {
 public:
  static constexpr float kControlLength = 0.01f;      // keeps the path hugging the drawn polyline
  static constexpr float kNormalsAngleDegrees = 90.0f;

  // Authored
  engine::Ref<engine::Transform> ObjectToMove;  // the runner's object; every new path starts at it
  engine::Ref<engine::Transform> pathHolderObject;  // stands at the origin: path space is world space
  engine::PathHolder pathHolder;                // the current path and its sampled form

  bool MovingOnPath = false;
  float distanceTravelled = 0.0f;  // world units along the current path
  PlayerData CurrentLevelData;
  engine::Vec3 Eulars{0.0f};  // the runner's last rotation with the roll set to 0

  void SetupPlayer(PlayerData data) { CurrentLevelData = data; }
  /// Builds the path through `points` (the runner's position first) and starts the Action
  /// phase. Returns false, changing nothing, when no path can be built (fewer than two points).
  bool MoveObject(std::span<const engine::Vec3> points);
  /// Sets the runner moving (the Action phase's callback, after the camera blend).
  void StartMove();
  /// The path's point `estimationAmount` world units ahead of the runner, held at the end.
  engine::Vec3 GetTackleHitPosition(float estimationAmount) const;
  /// Speed burst (+1 when it starts, -1 when it ends).
  void ChangeSpeed(std::int32_t direction);
  /// Dodge (+1 when the body swings back, -1 when the dodge ends).
  void ChangeSpeedOnDodge(std::int32_t direction);

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("ObjectToMove", ObjectToMove);
    refs.Need("pathHolderObject", pathHolderObject);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool CreatePath(std::span<const engine::Vec3> Points);

  engine::Vec3 PathDefaultPos{0.0f};
  std::vector<engine::Vec3> currentPoints;
};
