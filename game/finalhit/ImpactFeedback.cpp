/*
 * Until `inAir` is first seen, each frame only checks the boss; after that, `fired_` turns each
 * frame over to winding the shake down.
 */
#include "game/finalhit/ImpactFeedback.h"

#include <algorithm>

#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"

void ImpactFeedback::Start() {
  if (flash) flash->alpha = 0.0f;
  SetShake(0.0f);
}

float ImpactFeedback::ShakeGain() const {
  // With 0.1 s left of 0.5 and `shakeGain` 1, the gain is 0.2; a length of zero gives 0 instead of
  // a division by zero.
  return shakeSeconds > 0.0f ? shakeGain * std::clamp(shakeLeft_ / shakeSeconds, 0.0f, 1.0f) : 0.0f;
}

void ImpactFeedback::SetShake(float gain) {
  for (const engine::Ref<engine::CameraNoiseStage>& shake : shakes) {
    if (shake) shake->amplitudeGain = gain;
  }
}

void ImpactFeedback::LateUpdate() {
  if (fired_) {
    if (shakeLeft_ <= 0.0f) return;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - Time().DeltaTime());
    SetShake(ShakeGain());
    return;
  }
  if (!boss || !boss->inAir) return;
  fired_ = true;
  // Must precede ShakeGain, which reads it: a full timer gives the full gain.
  shakeLeft_ = shakeSeconds;
  SetShake(ShakeGain());
  if (flash) {
    flash->alpha = flashAlpha;
    fade_ = engine::TweenAlpha(*flash, 0.0f, flashSeconds, {engine::Ease::OutQuad, true});
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayOnShot(kHitSound);
}
