/*
 * Maps the target names of touch scripts to scene object names through one small table, then looks
 * the object up in the scene on each call, so a moving target gives its position at that moment.
 */
#include "content/ScriptTargets.h"

namespace content {
namespace {

struct Target {
  std::string_view scriptName;
  std::string_view objectName;
};
constexpr Target kTargets[] = {{"runner", "Runner"}, {"touchdown", "TouchDown_FINAL_"}};

}  // namespace

// Relies on the lookup returning an empty name for an unknown target.
bool IsScriptTarget(std::string_view which) { return !ScriptTargetObjectName(which).empty(); }

std::string_view ScriptTargetObjectName(std::string_view which) {
  for (const Target& target : kTargets) {
    if (target.scriptName == which) return target.objectName;
  }
  return {};
}

std::optional<engine::Vec3> FindScriptTarget(engine::Scene& scene, std::string_view which) {
  const std::string_view objectName = ScriptTargetObjectName(which);
  if (objectName.empty()) return std::nullopt;
  const engine::GameObject* object = scene.Find(objectName);
  if (!object) return std::nullopt;
  return object->transform().Position();
}

}  // namespace content
