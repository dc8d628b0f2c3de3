#pragma once
#include "content/Tuning.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/arena/EnvPlatfroms.h"
#include "game/arena/EnvPlayground.h"
#include "game/arena/VfxManager.h"

namespace content {

/// What BuildStadium made. Valid while the scene is built.
struct StadiumObjects {
  EnvPlatfroms* frontPlatforms = nullptr;  // the low set next to the field
  EnvPlatfroms* backPlatforms = nullptr;   // the higher set farther out, with the floodlights
  VfxManager* vfx = nullptr;
};

/// Builds the stadium from the tuning file's "stadium" object: the two stand sets (placed by the
/// playground at level start, which this wires them into), the crowd's jumps and the effects
/// manager with its particles (the speed particles ride on `runner`), and the ground around the
/// stands. Throws TuningError naming the file and key of a missing or malformed value.
StadiumObjects BuildStadium(engine::Scene& scene, const Tuning& stadium, EnvPlayground& playground,
                            engine::Transform& runner);

}  // namespace content
