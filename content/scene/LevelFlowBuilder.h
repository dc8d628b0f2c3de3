#pragma once
#include "content/Tuning.h"
#include "content/field/FieldBuilder.h"
#include "content/scene/CameraRig.h"
#include "content/scene/Hud.h"
#include "content/scene/RouteBuilder.h"
#include "content/scene/RunnerBuilder.h"
#include "engine/core/Scene.h"

class LevelManager;
class PhaseSwitcher;

namespace content {

/// Builds "LevelManager" (LevelManager with the field's layout and win trigger and the HUD's
/// tutorials; BallSpawner laying the "balls" tuning's ball on the turf at `surfaceY`).
LevelManager& BuildLevelManager(engine::Scene& scene, const Tuning& balls, float surfaceY, const FieldObjects& field,
                                const HudObjects& hud);

/// Builds "PhaseSwitcher", which hands the run from phase to phase: the route's input, the
/// runner's swipes, forward motion and animator, and the six cameras of `cameras` it lifts in turn.
PhaseSwitcher& BuildPhaseSwitcher(engine::Scene& scene, const RouteRig& route, const RunnerRig& runner,
                                  const CameraRig& cameras);

}  // namespace content
