#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Scene;

/// Runs the scene's tweens in the tween stage of each frame, in the order they were started (so
/// when several drive one value, the one started last writes last). A tween's progress is the
/// time since its start call on its clock (game or real) over its duration; it dies with its
/// owner object and with the scene. Made on first use by `Scene::GetSystem<TweenSystem>()`.
class TweenSystem final : public SceneSystem {
 public:
  explicit TweenSystem(Scene& scene) : scene_(scene) {}

  /// Starts a tween owned by `owner` lasting `seconds` (a negative or NaN duration is taken as 0
  /// with a warning). Every tween stage until it lands calls `apply` with the eased progress
  /// (0 at the start, exactly 1 at the end, outside 0..1 in between for the Back eases); a
  /// tween of 0 seconds lands at the next tween stage. `apply` may touch `owner` freely: it is
  /// never called once the owner is deleted.
  TweenHandle Start(const Object& owner, std::function<void(float easedProgress)> apply, float seconds,
                    TweenOptions options = {});
  /// Tweens still running.
  int ActiveCount() const;

  FrameStages Stages() const override { return {FrameStage::Tweens}; }
  void RunStage(FrameStage stage, const Clock& clock) override;

 private:
  Scene& scene_;
  std::vector<std::shared_ptr<detail::TweenRecord>> tweens_;
  std::vector<std::shared_ptr<detail::TweenRecord>> landed_;  // this stage's landings, kept for its capacity
};

}  // namespace engine
