#pragma once
#include <memory>

#include "content/Tuning.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "game/arena/EnvPlayground.h"

namespace content {

/// What BuildField made, for the level scene to wire into the other services (path validity's
/// highlights and touchdown, the level manager's playground). Valid while the scene is built.
struct FieldObjects {
  engine::GameObject* root = nullptr;        // "Field", at the world origin, carries the layout
  EnvPlayground* playground = nullptr;       // every authored field set
  engine::GameObject* surface = nullptr;     // the turf, collider on "Ground"
  engine::GameObject* farTouchdown = nullptr;   // blue; its own collider on "Ground" (the route's goal)
  engine::GameObject* nearTouchdown = nullptr;  // orange, behind the start; collider on "Ground"
  engine::GameObject* winTrigger = nullptr;  // trigger volume tagged "WinTrigger" over the far zone
  engine::GameObject* startLine = nullptr;   // its world z is the start line's
  engine::GameObject* startHighlight = nullptr;      // inactive
  engine::GameObject* touchdownHighlight = nullptr;  // inactive, on the far zone
  engine::Transform* highlightsParent = nullptr;     // 8 inactive section highlights
  engine::Transform* numbersParent = nullptr;        // 8 inactive section numbers
  std::shared_ptr<engine::Material> surfaceMaterial;  // its "_MainTex" is the turf
};

/// Builds the field under a new root object "Field": the turf, its section numbers and
/// highlights, the two touchdown zones, the touchdown trigger, the apron around it, the invisible
/// walls "Border_Left" and "Border_Right" along the sidelines (layer "Border", "field.border") and
/// the multiplier tile template, laid out for the first level until EnvPlayground::FixTransforms
/// runs. Call it inside the scene's build so nothing wakes early. `field` and `tiles` are the
/// tuning file's "field" and "tiles" objects; the scene's layer table must name "Ground",
/// "Tiles" and "Border".
/// Throws TuningError naming the file and key of a missing or malformed value.
FieldObjects BuildField(engine::Scene& scene, const Tuning& field, const Tuning& tiles);

/// World z of the middle of the far touchdown zone on level `level` (1 to 3), as the level lays
/// its field out when it starts.
float FarZoneCentreZ(int level);

}  // namespace content
