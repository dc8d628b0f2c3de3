#pragma once
#include "content/Tuning.h"
#include "engine/core/Scene.h"

class AiData;

namespace content {

/// Lays a faint ring on the turf under each chaser of `chase`, as wide as his sight sphere, on
/// the levels whose entry in the "levels" list of `rings` (the tuning's "field.sightRings") is
/// true; drawn only in the Path phase, so that a route can be planned around what each chaser
/// sees. The ring sits under the chaser's root and goes where he goes; it changes nothing of
/// his sight. `groundHeight` is the turf's world height.
void BuildSightRings(engine::Scene& scene, const Tuning& rings, const AiData& chase, float groundHeight);

}  // namespace content
