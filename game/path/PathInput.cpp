#include "game/path/PathInput.h"

#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Raycast.h"
#include "engine/platform/GameEvents.h"
#include "game/camera/CameraFollowPath.h"
#include "game/path/MoveOnPath.h"
#include "game/path/PathValidity.h"
#include "game/path/TrailRenderer_Local.h"
#include "game/path/UIManager.h"

void PathInput::Awake() { moveOnPath = GetComponent<MoveOnPath>(); }

void PathInput::OnEnable() { ResetInput(); }

void PathInput::ResetInput() { TrailRenderer_Local::Instance()->Reset(); }

void PathInput::Update() {
  const engine::Input& input = GetInput();
  if (input.TouchCount() == 0) return;
  PlayerTouch = input.GetTouch(0);  // other fingers are ignored
  if (PlayerTouch.phase == engine::TouchPhase::Moved) {
    TrailRenderer_Local* trail = TrailRenderer_Local::Instance();
    if (engine::Camera* camera = engine::Camera::Main(scene())) {
      const engine::Ray ray = camera->ScreenPointToRay(PlayerTouch.position);
      if (auto hit = engine::Raycast(scene(), ray, std::numeric_limits<float>::infinity(), Mask)) {
        lastTouchPos = hit->point + engine::Vec3(0.0f, kPointLift, 0.0f);
        trail->AddPoint(lastTouchPos);
        CameraFollowPath::Instance()->FollowTargetPos = lastTouchPos;
        PathValidity* validity = PathValidity::Instance();
        if (hit->gameObject() && hit->gameObject()->name == validity->TOUCHDOWN_OBJ_NAME) {
          validity->PathReachedTouchDown = true;
        }
        validity->CreateHighlights(hit->point);
      }
    }
    if (trail->ReachedLimit()) CheckEndOfInput();
  }
  // The phase as read this frame: a stroke ended by the limit above may end again on lift.
  if (PlayerTouch.phase == engine::TouchPhase::Ended) CheckEndOfInput();
}

void PathInput::CheckEndOfInput() {
  PathValidity* validity = PathValidity::Instance();
  TrailRenderer_Local* trail = TrailRenderer_Local::Instance();
  const int recorded = trail->PointCount();
  // Once the verdict is set (a route has run out short of the zone), a bare tap would hand over
  // the runner's position alone. That is no route, and no mistake worth the error message either;
  // rejecting it would also swing the path camera back to the field's start, away from the runner
  // the player is about to draw on from. So it is ignored.
  if (validity->PathReachedTouchDown && recorded == 0) return;
  // A tap that hid a tutorial was meant for the tutorial: no route, no error message. A finger
  // that hid it and went on drawing is a stroke like any other.
  if (recorded == 0 && GetInput().IsClaimed(PlayerTouch.fingerId)) return;
  bool accepted = false;
  if (validity->PathReachedTouchDown && moveOnPath) {
    const engine::Vec3 start = moveOnPath->ObjectToMove ? moveOnPath->ObjectToMove->Position() : engine::Vec3(0.0f);
    const std::vector<engine::Vec3> points = trail->GetPositionsArray(start);
    engine::GameEvents::Emit("RouteAccepted", {{"points", points.size()}});
    accepted = moveOnPath->MoveObject(points);
  }
  if (accepted) {
    SetEnabled(false);
  } else {
    Reject(recorded);
  }
  validity->ClearHighlights();
}

void PathInput::Reject(int recordedPoints) {
  engine::GameEvents::Emit("RouteRejected", {{"points", recordedPoints}});
  UIManager::Instance()->SendPathErrorMessage();
  TrailRenderer_Local::Instance()->Reset();
  CameraFollowPath::Instance()->ResetCamera();
}
