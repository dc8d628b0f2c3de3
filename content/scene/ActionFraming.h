#pragma once
#include "content/Tuning.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"

class CameraEvents;

namespace content {

/// Builds the action camera's framing of the chase: "ActionTargetGroup", a camera target group
/// whose one authored member is `runner` (weight 1, radius "runnerRadius"), and "CameraEvents",
/// which adds the chasers that spot him, pulls the camera back at "ZoomInOutSpeed" and holds
/// its shake off as it goes live. `action` must be the camera named "ActionCamera", with its
/// follow and noise stages already on it. `camera` is the tuning's "chase.camera". Call it
/// inside the scene's build.
CameraEvents& BuildActionFraming(engine::Scene& scene, const Tuning& camera, engine::VirtualCamera& action,
                                 engine::Transform& runner);

}  // namespace content
