#pragma once
#include "engine/core/FrameStage.h"

namespace engine {

class Clock;

/// A per-scene engine service (the physics world, the tween runner, the camera brain, ...). Made
/// on first use by `Scene::GetSystem<T>()`, destroyed with its scene after all its objects. It
/// says which frame stages it runs in; the frame driver calls RunStage for each of them, in frame
/// order, systems of one stage in the order they were made.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// The stages this system runs in; read once, when the system is made.
  virtual FrameStages Stages() const = 0;
  /// Does this system's work for `stage`. In the per-step stages the clock is inside the fixed
  /// step (its DeltaTime is the step's game seconds).
  virtual void RunStage(FrameStage stage, const Clock& clock) = 0;
};

}  // namespace engine
