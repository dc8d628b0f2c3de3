/*
 * MoveObject resets the distance, requests the Action phase with StartMove as its callback and
 * builds the path. From StartMove on, Update adds speed times frame time to the distance and
 * places the runner at that point of the path, until the distance reaches the path's length.
 */
#include "game/path/MoveOnPath.h"

#include "engine/path/BezierPath.h"
#include "engine/platform/GameEvents.h"
#include "engine/time/Clock.h"
#include "game/core/PhaseSwitcher.h"

void MoveOnPath::Start() {
  if (pathHolderObject) PathDefaultPos = pathHolderObject->Position();
  currentPoints.clear();
}

bool MoveOnPath::CreatePath(std::span<const engine::Vec3> Points) {
  engine::BezierPathSettings settings;
  settings.controlLength = kControlLength;
  settings.normalsAngle = kNormalsAngleDegrees;
  std::optional<engine::BezierPath> path = engine::BezierPath::Create(Points, settings);
  // The holder keeps the path it had when the new one cannot be built.
  if (!path) return false;
  pathHolder.SetPath(std::move(*path));
  return true;
}

bool MoveOnPath::MoveObject(std::span<const engine::Vec3> points) {
  // A path needs two anchors; the caller treats a shorter list as a rejected route.
  if (points.size() < 2) return false;
  distanceTravelled = 0.0f;
  PhaseSwitcher::Instance()->ActionPhase([this] { StartMove(); });
  if (pathHolderObject) pathHolderObject->SetPosition(PathDefaultPos);
  return CreatePath(points);
}

void MoveOnPath::StartMove() {
  MovingOnPath = true;
  engine::GameEvents::Emit("RunStart");
}

void MoveOnPath::Update() {
  if (!MovingOnPath) return;
  const engine::VertexPath* path = pathHolder.Vertices();
  // The end is tested before the step, so the frame that passes it still places the runner, and
  // the next one ends the run. A missing path counts as an end too.
  if (!path || distanceTravelled >= path->Length()) {
    // Cleared before the event and the phase change, so whatever they trigger finds the run
    // already stopped.
    MovingOnPath = false;
    currentPoints.clear();
    engine::GameEvents::Emit("PathEnd");
    PhaseSwitcher::Instance()->StartPathPhase();
    return;
  }
  distanceTravelled += CurrentLevelData.RunSpeed * Time().DeltaTime();
  if (!ObjectToMove) return;
  ObjectToMove->SetPosition(path->PointAtDistance(distanceTravelled));
  ObjectToMove->SetRotation(path->RotationAtDistance(distanceTravelled));
  // The path's rotation is applied first and read back as angles, which keeps pitch and yaw and
  // drops only the roll.
  const engine::Vec3 euler = ObjectToMove->EulerAngles();
  Eulars = {euler.x, euler.y, 0.0f};
  ObjectToMove->SetEulerAngles(Eulars);
}

engine::Vec3 MoveOnPath::GetTackleHitPosition(float estimationAmount) const {
  const engine::VertexPath* path = pathHolder.Vertices();
  if (!path) return ObjectToMove ? ObjectToMove->Position() : engine::Vec3(0.0f);
  return path->PointAtDistance(distanceTravelled + estimationAmount);
}

void MoveOnPath::ChangeSpeed(std::int32_t direction) {
  // The change is added to the live speed, so each +1 needs its -1, with the same amount in
  // between, to bring the old speed back.
  CurrentLevelData.RunSpeed += CurrentLevelData.SpeedUpAmount * static_cast<float>(direction);
}

void MoveOnPath::ChangeSpeedOnDodge(std::int32_t direction) {
  CurrentLevelData.RunSpeed += CurrentLevelData.DodgeExtraSpeed * static_cast<float>(direction);
}
