/*
 * Derives the share of time left afresh each frame from the real time noted when the component was
 * enabled, so no error builds up from frame to frame. Awake has to store the authored bar width
 * and prompt scale first, because Show overwrites both and scales from those stored bases.
 */
#include "game/finalhit/FinalHitCountdown.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Clock.h"

namespace {
constexpr float kTau = 6.28318530718f;
}  // namespace

void FinalHitCountdown::Awake() {
  if (fill) fullWidth_ = fill->sizeDelta.x;
  if (prompt) promptScale_ = prompt->localScale;
}

void FinalHitCountdown::OnEnable() {
  openedAt_ = Time().Realtime();
  Show(1.0f);
}

void FinalHitCountdown::Update() { Show(Remaining()); }

float FinalHitCountdown::Remaining() const {
  if (windowSeconds <= 0.0f) return 0.0f;
  const double elapsed = Time().Realtime() - openedAt_;
  return std::clamp(1.0f - static_cast<float>(elapsed) / windowSeconds, 0.0f, 1.0f);
}

void FinalHitCountdown::Show(float remaining) {
  if (fill) fill->sizeDelta.x = fullWidth_ * remaining;
  if (fillImage) fillImage->color = engine::Lerp(emptyColor, fullColor, remaining);
  if (!prompt) return;
  // A quick swell and a slower settle, like a heartbeat: it reads as "now!" more than a sway.
  const float elapsed = static_cast<float>(Time().Realtime() - openedAt_);
  // The absolute sine peaks twice per turn, hence the half: at 2.5 beats per second one beat peaks
  // at 0.2 s and ends at 0.4 s.
  const float beat = std::pow(std::abs(std::sin(kTau * 0.5f * beatsPerSecond * elapsed)), 3.0f);
  prompt->localScale = promptScale_ * (1.0f + beatScale * beat);
}
