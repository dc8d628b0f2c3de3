#pragma once
#include "content/Tuning.h"
#include "content/characters/HumanoidRig.h"

namespace content {

/// A figure's look from its node of the tuning file ("runner.look", "characters.chaser",
/// "characters.boss"): the eight colours by their field names, "number" (0..99) and "scale"
/// (0.25..4). Throws TuningError for a missing or bad value, as every tuning read does.
HumanoidLook ReadHumanoidLook(const Tuning& look);

}  // namespace content
