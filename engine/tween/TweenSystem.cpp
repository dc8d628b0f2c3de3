/*
 * Keeps each scene's tweens as shared records, to which callers hold weak handles. Each tween
 * stage walks the records in start order and hands eased progress to their apply calls. It then
 * erases the finished ones, and only after that runs the on-complete calls of those that landed.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

TweenHandle TweenSystem::Start(const Object& owner, std::function<void(float)> apply, float seconds,
                               TweenOptions options) {
  // Negated so that NaN, which fails every comparison, is caught along with negative values.
  if (!(seconds >= 0.0f)) {
    Log::Warning("tween: duration " + std::to_string(seconds) + " s is not a length of time; 0 used");
    seconds = 0.0f;
  }
  const Clock& clock = scene_.runtime().clock;
  auto record = std::make_shared<detail::TweenRecord>();
  record->ownerLife = owner.LifeToken();
  record->apply = std::move(apply);
  record->startSeconds = options.ignoreTimeScale ? clock.Realtime() : clock.Time();
  record->durationSeconds = seconds;
  record->options = std::move(options);
  tweens_.push_back(record);
  return TweenHandle(record);
}

int TweenSystem::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& record) {
    return !record->finished && !record->ownerLife.expired();
  }));
}

void TweenSystem::RunStage(FrameStage /*stage*/, const Clock& clock) {
  landed_.clear();
  // Tweens started by an apply call wait for the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Reached by index because an apply call may start a tween and reallocate the vector; the
    // record itself stays where it is.
    detail::TweenRecord& tween = *tweens_[i];
    if (tween.finished) continue;
    if (tween.ownerLife.expired()) {
      tween.finished = true;
      continue;
    }
    const double now = tween.options.ignoreTimeScale ? clock.Realtime() : clock.Time();
    const double elapsed = now - tween.startSeconds;
    // A 2 s tween is at 0.25 after 0.5 s; a 0 s one lands without dividing by zero.
    const double progress = tween.durationSeconds > 0.0f ? elapsed / tween.durationSeconds : 1.0;
    const bool lands = progress >= 1.0;
    tween.apply(ApplyEase(tween.options.ease, lands ? 1.0f : static_cast<float>(progress)));
    if (lands) {
      tween.finished = true;
      landed_.push_back(tweens_[i]);
    }
  }
  std::erase_if(tweens_, [](const auto& record) { return record->finished; });
  // After the sweep, so that on-complete calls may start or kill tweens.
  for (const auto& tween : landed_) {
    // The owner is checked again, since an earlier on-complete call may have deleted it.
    if (tween->options.onComplete && !tween->ownerLife.expired()) tween->options.onComplete();
  }
  landed_.clear();  // lets go of the records
}

}  // namespace engine
