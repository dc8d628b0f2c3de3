#pragma once
#include "content/Tuning.h"
#include "engine/core/Scene.h"

namespace content {

/// Names the scene's layers from the tuning's "layers" (name: number, each from 1: layer 0 is
/// the scene's own "Default"). Throws TuningError for a number out of range or used twice.
void ApplyLayerNames(engine::Scene& scene, const Tuning& tuning);

/// Sets which physics layers of the scene meet, from the tuning's "physics": "meetOnly" names
/// layers that meet nothing but the layers listed for them (two such layers meet only if each
/// lists the other), and "apart" lists pairs that never meet; every other pair meets. Layer names
/// are those of "layers" (and "Default"). Call it inside the scene's build, after the layer names.
/// Throws TuningError for an unknown name or two lists that disagree.
void ApplyLayerPlan(engine::Scene& scene, const Tuning& physics);

}  // namespace content
