#include "game/player/LensGuard.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void LensGuard::Start() {
  for (engine::MeshRenderer* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
    renderers_.emplace_back(renderer);
    if (!renderer->mesh) continue;
    const engine::Vec3 centre = transform().InverseTransformPoint(renderer->transform().TransformPoint(renderer->mesh->BoundsCentre()));
    radius_ = std::max(radius_, glm::length(centre) + renderer->mesh->BoundsRadius());
  }
}

void LensGuard::LateUpdate() {
  const engine::Camera* camera = engine::Camera::Main(scene());
  if (!camera) return;
  // The camera stands where the last frame's camera stage put it: near enough, as the piece
  // grows on screen over several frames of its flight.
  const float distance = glm::distance(camera->transform().Position(), transform().Position());
  const float tanHalf = std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const bool tooBig = distance <= radius_ || radius_ / (distance * tanHalf) > largestShare;
  for (const engine::Ref<engine::MeshRenderer>& renderer : renderers_) {
    if (renderer) renderer->drawn = !tooBig;
  }
}
