#pragma once
#include "content/Tuning.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"

namespace content {

/// The main camera and the game's virtual cameras.
struct CameraRig {
  engine::VirtualCamera* path = nullptr;
  engine::VirtualCamera* action = nullptr;
  engine::VirtualCamera* event = nullptr;
  engine::VirtualCamera* win = nullptr;
  engine::VirtualCamera* shot = nullptr;
  engine::VirtualCamera* postLevel = nullptr;
  engine::GameObject* pathAnchor = nullptr;  // glides after the finger while a route is drawn
};

/// Builds the main camera ("MainCamera") and the virtual cameras around `runner`, framed for a
/// portrait phone from the "cameras" tuning. `tilesAnchor` is what the post-level camera frames.
CameraRig BuildCameraRig(engine::Scene& scene, const Tuning& cameras, engine::Transform& runner,
                         engine::Transform* tilesAnchor);

}  // namespace content
