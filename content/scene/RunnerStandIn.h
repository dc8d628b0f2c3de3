#pragma once
#include "content/Tuning.h"
#include "engine/core/Scene.h"

namespace content {

/// The runner as the path motion sees him until his full body exists: a blue capsule with a
/// white helmet named "Runner", standing at the start and facing +z.
engine::GameObject& BuildRunnerStandIn(engine::Scene& scene, const Tuning& runner);

}  // namespace content
