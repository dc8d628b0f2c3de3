/*
 * Sets up the route's check on one object, and its motion and drawing input together on another,
 * over the field and runner already built. The scene's layers must be named first, because the
 * input's ray mask is looked up by name.
 */
#include "content/scene/RouteBuilder.h"

#include "game/path/MoveOnPath.h"
#include "game/path/PathInput.h"
#include "game/path/PathValidity.h"

namespace content {

RouteRig BuildRoute(engine::Scene& scene, const Tuning& path, const FieldObjects& field, const RunnerRig& runner) {
  RouteRig built;
  built.validity = scene.CreateObject("PathValidity")->AddComponent<PathValidity>();
  built.validity->groundHighlightsParent = field.highlightsParent;
  built.validity->StartHighlight = field.startHighlight;
  built.validity->TouchdownHighlight = field.touchdownHighlight;
  built.validity->TouchDown = &field.farTouchdown->transform();
  built.validity->startPointPassPointOnZAxis = path.Float("startLineZ");

  engine::GameObject* pathObject = scene.CreateObject("PathInput");
  built.motion = pathObject->AddComponent<MoveOnPath>();
  built.motion->ObjectToMove = runner.mover;
  built.motion->pathHolderObject = &scene.CreateObject("PathHolder")->transform();
  built.motion->pathHolder.vertexSpacing = path.Float("vertexSpacing", 0.01f, 5.0f);
  built.input = pathObject->AddComponent<PathInput>();
  for (const auto& layer : path.List("rayLayers", 1)) {
    // An entry that is not a string becomes -1, so it meets the same error as an unknown name.
    const int number = layer.is_string() ? scene.NameToLayer(layer.get<std::string>()) : -1;
    if (number < 0) throw TuningError(path.FileName() + ": key \"path.rayLayers\" must list layer names of \"layers\"");
    // One bit per layer: numbers 8 and 9 add 256 + 512 = 768, and a repeated name changes nothing.
    built.input->Mask |= 1u << number;
  }
  built.input->SetEnabled(false);  // the Path phase switches it on
  return built;
}

}  // namespace content
