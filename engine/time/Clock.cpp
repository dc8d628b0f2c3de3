/*
 * Adds up real and game time frame by frame and tells listeners when the time scale changes. Bad
 * input, negative or not finite, counts as 0, so neither sum runs backwards.
 */
#include "engine/time/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Clock::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) scale = 0.0f;
  if (scale == timeScale_) return;
  // Stored before the listeners run, so one that sets the same value again returns at the check
  // above instead of recursing.
  timeScale_ = scale;
  // Copy: a listener may add or remove listeners.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener(scale);
}

int Clock::AddTimeScaleListener(TimeScaleListener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void Clock::RemoveTimeScaleListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Clock::BeginFrame(float realDeltaSeconds) {
  if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
  ++frameCount_;
  unscaledDeltaTime_ = realDeltaSeconds;
  // The cap applies before the scale: a 0.5 s frame at scale 2 adds 2/3 s of game time, but 0.5 s
  // of real time.
  deltaTime_ = std::min(realDeltaSeconds, kMaximumDeltaSeconds) * timeScale_;
  realtime_ += realDeltaSeconds;
  time_ += deltaTime_;
}

}  // namespace engine
