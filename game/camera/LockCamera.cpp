/*
 * Remembers its parent before detaching, then copies that transform's height and z each frame.
 */
#include "game/camera/LockCamera.h"

void LockCamera::Awake() {
  followTarget = transform().Parent();
  transform().SetParent(nullptr, true);
}

void LockCamera::Update() {
  if (!followTarget) return;
  const engine::Vec3 target = followTarget->Position();
  transform().SetPosition({0.0f, target.y, target.z});
}
