#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Scene;

/// Drives the scene's animators in the animation stage, on game time: first every live
/// animator's step and poses, in the order they were made, then the clip events those steps
/// passed, each sent to its animator's object (skipped if that animator stopped being live in
/// the meantime). Made on first use by `Scene::GetSystem<AnimationSystem>()`.
class AnimationSystem final : public SceneSystem {
 public:
  explicit AnimationSystem(Scene& /*scene*/) {}

  /// Animators call this once, when they wake; the entry lapses when the animator is deleted.
  void Register(Animator& animator);

  FrameStages Stages() const override { return {FrameStage::Animation}; }
  void RunStage(FrameStage stage, const Clock& clock) override;

 private:
  struct PendingEvent {
    Ref<Animator> animator;
    Animator::FiredEvent event;
  };

  std::vector<Ref<Animator>> animators_;
  // Kept between frames (cleared, capacity kept): a steady frame's events allocate nothing.
  std::vector<Animator::FiredEvent> scratch_;
  std::vector<PendingEvent> pending_;
  std::vector<PendingEvent> sending_;
  // (animator, message) pairs already reported as having no receiver, so each is told once.
  std::vector<std::pair<Ref<Animator>, std::string>> reportedUnheard_;
};

}  // namespace engine
