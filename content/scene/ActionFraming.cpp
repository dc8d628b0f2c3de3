#include "content/scene/ActionFraming.h"

#include "engine/camera/CameraTargetGroup.h"
#include "engine/platform/Log.h"
#include "game/camera/CameraEvents.h"

namespace content {

CameraEvents& BuildActionFraming(engine::Scene& scene, const Tuning& camera, engine::VirtualCamera& action,
                                 engine::Transform& runner) {
  // CameraEvents knows its camera going live by this name.
  if (action.gameObject().name != "ActionCamera") {
    engine::Log::Error("the chase's framing needs the camera named \"ActionCamera\", not \"" + action.gameObject().name +
                       "\": its shake will not rest as it goes live");
  }
  auto* group = scene.CreateObject("ActionTargetGroup")->AddComponent<engine::CameraTargetGroup>();
  group->transform().SetPosition(runner.Position());
  group->AddMember(runner, 1.0f, camera.Float("runnerRadius", 0.0, 20.0));

  auto* events = scene.CreateObject("CameraEvents")->AddComponent<CameraEvents>();
  events->ActionCamera = &action;
  events->ActionTargetGroup = group;
  events->ZoomInOutSpeed = camera.Float("ZoomInOutSpeed", 0.0, 200.0);
  // CameraEvents hears of every camera going live by itself, from its creation on.
  return *events;
}

}  // namespace content
