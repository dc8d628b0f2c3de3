#pragma once
#include "content/Tuning.h"
#include "engine/core/ObjectTemplate.h"

namespace content {

/// The multiplier tile the field lays 70 of beyond the far touchdown zone: a flat slab with
/// PostLevelGroundMult, its mesh renderer (one shared toon material; the layout colours each
/// tile through a property block) and a box collider on layer `tileLayer`, and a "×n" label lying
/// on it. Reads "width", "thickness", "band" and "label.size"/"label.color" of `tiles` now; the
/// template keeps its own copies.
engine::ObjectTemplate MakePostLevelTileTemplate(const Tuning& tiles, int tileLayer);

}  // namespace content
