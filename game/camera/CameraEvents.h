#pragma once
#include <map>

#include "engine/camera/CameraFollowStage.h"
#include "engine/camera/CameraNoiseStage.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

/// Keeps the action camera framing the runner and every chaser that has spotted him: spotters
/// join the camera's target group and widen its framing, the camera pulls back and up while two
/// or more are framed, and its shake is held off for a moment each time it goes live.
class CameraEvents final : public VarnelUtility::Singleton<CameraEvents> {
 public:
  // Authored
  engine::Ref<engine::VirtualCamera> ActionCamera;          // its object is named "ActionCamera"
  engine::Ref<engine::CameraTargetGroup> ActionTargetGroup;  // members authored here are never removed
  float ZoomInOutSpeed = 0.0f;  // world units per game second the follow offset travels

  /// Frames `target` (a chaser's transform) from now on, its radius growing from 0 to 12 world
  /// units over half a game second; does nothing when it is framed already. Null is ignored.
  void AcceptTargetLookAt(engine::Transform* target);
  /// Stops framing `target` and its radius growth; harmless for a transform not in the group.
  void RemoveTargetLookAt(engine::Transform* target);
  /// True when `_givenTarget` is one of the group's members (authored ones included).
  bool TargetExists(engine::Transform* _givenTarget) const;
  /// Grows the radius of the member at `index` to 12 over half a game second, then keeps it
  /// there each frame; ends when `index` falls off the end of the group. Run on this service.
  engine::Routine SmoothMoveOnTarget(int index);
  /// Moves the follow offset one frame's worth (game time × ZoomInOutSpeed) towards the offset
  /// that suits the group's current size.
  void ZoomInOutCamera();
  /// The camera system's word that `activated` is now live (after `end`, null at first): the
  /// action camera's shake is held off for 2 game seconds.
  void OnCameraActivation(engine::VirtualCamera& activated, engine::VirtualCamera* end);
  /// Silences the action camera's shake, waits 2 game seconds and restores the authored gain.
  engine::Routine DisableNoise();

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("ActionCamera", ActionCamera);
    refs.Need("ActionTargetGroup", ActionTargetGroup);
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::CameraNoiseStage> Noise;
  engine::Ref<engine::CameraFollowStage> transposer;
  float defaultNoiseAmp = 0.0f;
  engine::ScaledWait blendDelay{2.0f};
  engine::Vec3 zeroChaserCameraOffset{0.0f};
  engine::Vec3 onChaserCameraOffset{0.0f, 27.0f, -27.0f};
  std::map<engine::Transform*, engine::RoutineId> blendTargetDictionary;
};
