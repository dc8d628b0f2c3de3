#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

namespace engine {

void AnimationSystem::Register(Animator& animator) { animators_.emplace_back(&animator); }

void AnimationSystem::RunStage(FrameStage /*stage*/, const Clock& clock) {
  std::erase_if(animators_, [](const Ref<Animator>& animator) { return !animator; });
  std::erase_if(reportedUnheard_, [](const auto& entry) { return !entry.first; });
  pending_.clear();
  // Steps run no game code (poses only), so the list cannot change under this loop.
  for (const Ref<Animator>& ref : animators_) {
    Animator* animator = ref.Get();
    scratch_.clear();
    animator->Advance(clock.DeltaTime(), scratch_);
    for (Animator::FiredEvent& event : scratch_) pending_.push_back({animator, std::move(event)});
  }

  // Receivers may set parameters, disable animators or destroy objects; the Refs keep that safe.
  sending_.swap(pending_);
  pending_.clear();
  for (const PendingEvent& pending : sending_) {
    Animator* animator = pending.animator.Get();
    if (!animator || !animator->IsActiveAndEnabled()) continue;
    const std::string_view message = pending.event.Message();
    if (animator->gameObject().SendMessage(message) > 0) continue;
    const bool reported = std::any_of(reportedUnheard_.begin(), reportedUnheard_.end(), [&](const auto& entry) {
      return entry.first == animator && entry.second == message;
    });
    if (!reported) {
      reportedUnheard_.emplace_back(animator, std::string(message));
      Log::Warning("clip event \"" + std::string(message) + "\" on \"" + animator->gameObject().name +
                   "\" has no receiver on that object");
    }
  }
  sending_.clear();  // lets go of the clips
}

}  // namespace engine
