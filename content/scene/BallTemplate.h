#pragma once
#include "content/Tuning.h"
#include "engine/core/ObjectTemplate.h"

namespace content {

/// The spare ball the level lays beside its chasers: a root tagged "CollectableBall" with a
/// CollectableBall (it spins about its up) and a trigger sphere the runner's body runs into, and
/// below it the football, hovering over the turf with a soft shadow on the ground at
/// `groundHeight`. Reads "length", "hover", "tilt" and "triggerRadius" of `balls` (the tuning's
/// "balls") now; the template keeps its own copies.
engine::ObjectTemplate MakeBallTemplate(const Tuning& balls, float groundHeight);

}  // namespace content
