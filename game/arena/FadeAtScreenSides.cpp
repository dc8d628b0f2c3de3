/*
 * Projects the four corners of a text's ground rectangle to the screen each frame and scales its
 * alpha by the nearest corner's distance from a side.
 */
#include "game/arena/FadeAtScreenSides.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

void FadeAtScreenSides::Start() {
  if (text) authored_ = text->color;
}

void FadeAtScreenSides::LateUpdate() {
  const engine::Camera* camera = engine::Camera::Main(scene());
  if (!text || !camera) return;
  const float width = static_cast<float>(runtime().screen.width);
  const engine::Vec3 centre = transform().Position();
  float nearestSide = width;  // pixels from the nearer side to the text's outermost corner
  for (float dx : {-halfExtent.x, halfExtent.x}) {
    for (float dz : {-halfExtent.y, halfExtent.y}) {
      const engine::Vec3 p = camera->WorldToScreenPoint(centre + engine::Vec3(dx, 0.0f, dz));
      if (p.z <= 0.0f) continue;  // behind the camera: off the bottom, not a side
      nearestSide = std::min({nearestSide, p.x, width - p.x});
    }
  }
  // On a 1000-pixel-wide screen with margin 0.08, a corner 20 pixels inside gives 20 / 80 = 0.25.
  const float fade = std::clamp(nearestSide / std::max(margin * width, 1.0f), 0.0f, 1.0f);
  // Starts from the colour saved in Start, so fades do not compound.
  engine::Rgba color = authored_;
  color.a *= fade;
  text->color = color;
}
