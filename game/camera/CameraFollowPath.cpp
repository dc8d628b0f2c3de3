#include "game/camera/CameraFollowPath.h"

#include "engine/core/Transform.h"
#include "engine/time/Clock.h"

void CameraFollowPath::Awake() {
  Singleton::Awake();
  resetTargetPos = FollowTargetPos;
}

void CameraFollowPath::Update() {
  FollowTargetPos.x = 0.0f;
  const engine::Vec3 goal = FollowTargetPos + offset;
  // A fraction of the remaining way each frame: a smooth approach that slows near the goal.
  const float f = engine::Clamp01(Time().DeltaTime());
  const engine::Vec3 position = transform().Position();
  transform().SetPosition(position + (goal - position) * f);
}
