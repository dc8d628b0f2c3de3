/*
 * Builds the lens camera and the virtual cameras the game switches between, with their values read
 * from tuning. One helper makes each virtual camera: it reads the settings, then places and turns
 * the object at once from where its target stands at that moment. The targets must therefore
 * already be in position, which is why the path anchor is placed before the path camera is made.
 * The touchdown limit is applied to the path camera last, over whatever its tuning gave.
 */
#include "content/scene/CameraRig.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraFollowStage.h"
#include "engine/camera/CameraOrbitStage.h"
#include "engine/camera/CameraSystem.h"
#include "game/camera/CameraFollowPath.h"

namespace content {

namespace {

/// A virtual camera that follows `follow` at the tuned offset and looks at `lookAt`.
engine::VirtualCamera* MakeVirtualCamera(engine::Scene& scene, const Tuning& tuning, const char* name,
                                         engine::Transform* follow, engine::Transform* lookAt) {
  engine::GameObject* object = scene.CreateObject(name);
  auto* camera = object->AddComponent<engine::VirtualCamera>();
  camera->SetPriority(tuning.Int("priority", -100, 100));
  camera->fieldOfView = tuning.Float("fieldOfView", 10.0f, 120.0f);
  camera->follow = follow;
  camera->lookAt = lookAt;
  auto* stage = object->AddComponent<engine::CameraFollowStage>();
  stage->followOffset = tuning.Vec3("followOffset");
  stage->damping = tuning.Float("damping", 0.0f, 10.0f);
  // Left out, these two stay unset: the camera takes the default blend and frames no height.
  if (tuning.Has("blendInSeconds")) camera->blendInSeconds = tuning.Float("blendInSeconds", 0.0f, 10.0f);
  // Optional keys fall back to the value the component already holds, so its own defaults stay the
  // single source.
  camera->maxFieldOfView = tuning.FloatOr("maxFieldOfView", 10.0f, 170.0f, camera->maxFieldOfView);
  if (tuning.Has("framedHeight")) camera->framedHeight = tuning.Float("framedHeight", 0.1f, 500.0f);
  camera->lookAtDamping = tuning.FloatOr("lookAtDamping", 0.0f, 10.0f, camera->lookAtDamping);
  // These bound the followed point, not the camera, and the clamp below needs min no greater than
  // max on each axis.
  stage->followMin = tuning.Vec3Or("followMin", stage->followMin);
  stage->followMax = tuning.Vec3Or("followMax", stage->followMax);
  if (tuning.Has("orbit")) object->AddComponent<engine::CameraOrbitStage>()->horizontalAxis = tuning.Float("orbit");
  // With followMax.z 30, offset z -8 and a target at z 50, the point is held at 30 and the camera
  // starts at z 22. The zero used without a target is never read.
  const engine::Vec3 followed = follow ? glm::clamp(follow->Position(), stage->followMin, stage->followMax) : engine::Vec3(0.0f);
  if (follow) object->transform().SetPosition(followed + stage->followOffset);
  // Has to come after the position is set, since the direction is taken from where the camera
  // stands.
  if (lookAt) object->transform().LookAt(lookAt->Position());
  // A camera that keeps its aim faces what it follows once, from its offset, and turns no more:
  // it slides over the field instead of swinging after the point it follows.
  if (tuning.BoolOr("keepsAim", false) && follow) {
    // Aiming at the clamped point makes the view direction exactly the reverse of followOffset,
    // wherever the target starts: an offset of (0, 10, -10) looks 45 degrees down.
    object->transform().LookAt(followed);
    camera->lookAt = nullptr;
  }
  return camera;
}

}  // namespace

CameraRig BuildCameraRig(engine::Scene& scene, const Tuning& cameras, engine::Transform& runner,
                         engine::Transform& runnerPelvis, engine::Transform& bossPelvis, float touchdownZ) {
  engine::GameObject* main = scene.CreateObject("Main Camera");
  main->tag = "MainCamera";
  auto* lens = main->AddComponent<engine::Camera>();
  lens->fieldOfView = cameras.Float("mainFieldOfView", 10.0f, 120.0f);
  lens->backgroundColor = cameras.Color("sky");
  scene.GetSystem<engine::CameraSystem>().defaultBlend.seconds = cameras.Float("blendSeconds", 0.0f, 10.0f);

  CameraRig rig;
  const Tuning anchorTuning = cameras.Child("pathAnchor");
  rig.pathAnchor = scene.CreateObject("PathCameraAnchor");
  auto* follow = rig.pathAnchor->AddComponent<CameraFollowPath>();
  follow->FollowTargetPos = anchorTuning.Vec3("start");
  follow->offset = anchorTuning.Vec3("offset");
  rig.pathAnchor->transform().localPosition = follow->FollowTargetPos + follow->offset;

  engine::Transform& anchor = rig.pathAnchor->transform();
  const Tuning pathTuning = cameras.Child("path");
  rig.path = MakeVirtualCamera(scene, pathTuning, "PathCamera", &anchor, &anchor);
  if (pathTuning.Has("followBeforeTouchdown")) {
    // Replaces any tuned followMax.z: touchdownZ 40 with a value of 10 stops the followed point at
    // z 30, and a negative value puts the stop beyond touchdownZ.
    rig.path->FollowStage()->followMax.z = touchdownZ - pathTuning.Float("followBeforeTouchdown", -100.0f, 100.0f);
  }
  rig.action = MakeVirtualCamera(scene, cameras.Child("action"), "ActionCamera", &runner, &runner);
  rig.event = MakeVirtualCamera(scene, cameras.Child("event"), "EventCamera", &runnerPelvis, &runnerPelvis);
  rig.win = MakeVirtualCamera(scene, cameras.Child("win"), "WinCamera", &runner, &runner);
  rig.shot = MakeVirtualCamera(scene, cameras.Child("shot"), "ShootCamera", &runner, &runner);
  rig.postLevel = MakeVirtualCamera(scene, cameras.Child("postLevel"), "PostLevelCamera", &bossPelvis, &bossPelvis);
  rig.boss = MakeVirtualCamera(scene, cameras.Child("boss"), "BossCamera", &bossPelvis, &bossPelvis);
  return rig;
}

}  // namespace content
