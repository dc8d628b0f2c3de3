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
    for (Animator::FiredEvent& event : scratch_) pending_.push_back({animator, std::move(event.message)});
  }

  // Receivers may set parameters, disable animators or destroy objects; the Refs keep that safe.
  const std::vector<PendingEvent> events = std::move(pending_);
  pending_.clear();
  for (const PendingEvent& event : events) {
    Animator* animator = event.animator.Get();
    if (!animator || !animator->IsActiveAndEnabled()) continue;
    if (animator->gameObject().SendMessage(event.message) > 0) continue;
    const bool reported = std::any_of(reportedUnheard_.begin(), reportedUnheard_.end(), [&](const auto& entry) {
      return entry.first == animator && entry.second == event.message;
    });
    if (!reported) {
      reportedUnheard_.emplace_back(animator, event.message);
      Log::Warning("clip event \"" + event.message + "\" on \"" + animator->gameObject().name +
                   "\" has no receiver on that object");
    }
  }
}

}  // namespace engine
