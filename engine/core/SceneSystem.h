#pragma once

namespace engine {

class Clock;

/// A per-scene engine service (the physics world, the tween runner, the camera brain, ...). Made
/// on first use by `Scene::GetSystem<T>()`, destroyed with its scene after all its objects. The
/// frame driver calls the stage hooks in frame order; a system overrides those it needs.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// After the components' FixedUpdate, once per fixed step of `fixedDeltaSeconds` game seconds.
  virtual void PhysicsStep(float /*fixedDeltaSeconds*/) {}
  /// After routines and delayed calls.
  virtual void TweenStep(const Clock& /*clock*/) {}
  /// After tweens: poses, then clip events.
  virtual void AnimationStep(const Clock& /*clock*/) {}
  /// After LateUpdate: live camera, blends, activation notices.
  virtual void CameraStep(const Clock& /*clock*/) {}
};

}  // namespace engine
