#pragma once
#include "content/Tuning.h"
#include "content/field/FieldBuilder.h"
#include "content/scene/RunnerBuilder.h"
#include "engine/core/Scene.h"

class MoveOnPath;
class PathInput;
class PathValidity;

namespace content {

/// The route as the level wires it; valid while its scene lives.
struct RouteRig {
  PathValidity* validity = nullptr;  // "PathValidity": the route's goal and the field's highlights
  MoveOnPath* motion = nullptr;      // on "PathInput": carries the runner's mover along the route
  PathInput* input = nullptr;        // on "PathInput": the finger's rays, off until the Path phase
};

/// Builds the route's check, motion and drawing input from the "path" tuning over `field`'s
/// highlights and touchdown, carrying `runner`: the motion's path lives under "PathHolder" at
/// the origin, the input's rays meet the layers named in "rayLayers". Throws TuningError for a
/// bad value or a layer name the scene's table lacks.
RouteRig BuildRoute(engine::Scene& scene, const Tuning& path, const FieldObjects& field, const RunnerRig& runner);

}  // namespace content
