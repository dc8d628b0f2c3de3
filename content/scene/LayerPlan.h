#pragma once
#include "content/Tuning.h"
#include "engine/core/Scene.h"

namespace content {

/// Sets which physics layers of the scene meet, from the tuning's "physics": "meetOnly" names
/// layers that meet nothing but the layers listed for them (two such layers meet only if each
/// lists the other), and "apart" lists pairs that never meet; every other pair meets. Layer names
/// are those of "layers" (and "Default"). Call it inside the scene's build, after the layer names.
/// Throws TuningError for an unknown name or two lists that disagree.
void ApplyLayerPlan(engine::Scene& scene, const Tuning& physics);

}  // namespace content
