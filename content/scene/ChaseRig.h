#pragma once
#include "content/Tuning.h"
#include "engine/core/Scene.h"

class AiData;

namespace content {

/// Builds "AiData" with its three level groups ("Level1" to "Level3", in level order, each
/// switched off until AiData switches on the level being played) and their chasers, from the
/// "chase" tuning: the difficulty curve's switch, the shared values that hold without it
/// ("authored") and every level's roster ("levels": per chaser "at" [x, z], "SightRange" and
/// "randomPlacementCubeSize"). The chasers wear `chaserLook` ("characters.chaser"), stand on the
/// turf at `groundHeight` and must stand on their level's field, `fieldWidth` wide; each level
/// fields at least as many chasers as it lays balls. The scene's layer table must name "AiChar"
/// and "AiSight". Call it inside the scene's build. Throws TuningError naming the key of a bad value.
AiData& BuildChaseRig(engine::Scene& scene, const Tuning& chase, const Tuning& chaserLook, float groundHeight,
                      float fieldWidth);

}  // namespace content
