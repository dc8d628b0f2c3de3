#pragma once
#include "content/Tuning.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/arena/VfxManager.h"

namespace content {

/// The effects manager: the crowd's jump curves and speeds from `crowd`, the ball-collection
/// burst and the speed particles from `vfx` (the latter riding on `runner`).
VfxManager* BuildVfxManager(engine::Scene& scene, const Tuning& crowd, const Tuning& vfx, engine::Transform& runner);

}  // namespace content
