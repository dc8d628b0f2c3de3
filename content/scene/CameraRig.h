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
  engine::VirtualCamera* postLevel = nullptr;  // over the tiles, following the boss's slide
  engine::VirtualCamera* boss = nullptr;       // beside and behind the boss as he flies
  engine::GameObject* pathAnchor = nullptr;  // glides after the finger while a route is drawn
};

/// Builds the main camera ("MainCamera") and the virtual cameras around `runner`, framed for a
/// portrait phone from the "cameras" tuning. The event camera ("EventCamera", live after a
/// catch) follows and looks at `runnerPelvis` instead, so the thrown body stays in the picture
/// as it falls, while the runner's root stays where the catch left it. `bossPelvis` (the boss's ragdoll root) is what the
/// boss's own camera ("BossCamera") and the post-level camera follow and look at, so they keep
/// him in view as he flies and slides over the tiles. `touchdownZ` is the middle of this level's
/// far zone: the path camera follows the finger no further than "path.followBeforeTouchdown"
/// short of it, so a finger held at the top of the screen does not carry the view past the field.
CameraRig BuildCameraRig(engine::Scene& scene, const Tuning& cameras, engine::Transform& runner,
                         engine::Transform& runnerPelvis, engine::Transform& bossPelvis, float touchdownZ);

}  // namespace content
