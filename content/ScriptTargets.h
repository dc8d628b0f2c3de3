#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/math/Vec.h"

namespace content {

/// World height (y, world units) of the field's playing surface, where a drawn route lies: the
/// tuning in use's "field.surfaceHeight".
float FieldSurfaceY();

/// True for the names a touch script may use as a route point: "runner" and "touchdown".
bool IsScriptTarget(std::string_view which);

/// The scene object a script target stands for ("Runner", "TouchDown_FINAL_"), for messages;
/// empty for other names.
std::string_view ScriptTargetObjectName(std::string_view which);

/// World position now of "runner" (the object named "Runner") or "touchdown" (the centre of the
/// far touchdown zone, the object named "TouchDown_FINAL_"). Empty when the name is not a
/// target or the object is not (or no longer) active in `scene`.
std::optional<engine::Vec3> FindScriptTarget(engine::Scene& scene, std::string_view which);

}  // namespace content
