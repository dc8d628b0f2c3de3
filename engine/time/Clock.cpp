#include "engine/time/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Clock::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) scale = 0.0f;
  if (scale == timeScale_) return;
  timeScale_ = scale;
  for (const TimeScaleListener& listener : listeners_) listener(scale);
}

void Clock::BeginFrame(float realDeltaSeconds) {
  if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
  ++frameCount_;
  unscaledDeltaTime_ = realDeltaSeconds;
  deltaTime_ = std::min(realDeltaSeconds, kMaximumDeltaSeconds) * timeScale_;
  realtime_ += realDeltaSeconds;
  time_ += deltaTime_;
}

}  // namespace engine
