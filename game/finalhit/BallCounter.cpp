/*
 * Compares the shown number with BallScaler's count after each frame's updates and, when they
 * differ, refreshes the text, plays the sound and restarts the pop. Several pickups in one frame
 * therefore give a single pop.
 */
#include "game/finalhit/BallCounter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/finalhit/BallScaler.h"

namespace {
constexpr float kPopStartScale = 0.4f;
}  // namespace

void BallCounter::Start() {
  if (count) count->text = std::to_string(shown_);
  if (pop) pop->alpha = 0.0f;
}

void BallCounter::LateUpdate() {
  const BallScaler* scaler = BallScaler::Existing();
  if (!scaler || scaler->ballsCollected == shown_) return;
  shown_ = scaler->ballsCollected;
  if (count) count->text = std::to_string(shown_);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayOnShot(kPickupSound);
  // An earlier pop still in its wait would otherwise start its fade in the middle of the new one.
  StopAllRoutines();
  StartRoutine(Pop());
}

engine::Routine BallCounter::Pop() {
  if (!pop) co_return;
  grow_.Kill();
  fade_.Kill();
  engine::Transform& shape = pop->transform();
  pop->alpha = 1.0f;
  shape.localScale = engine::Vec3(kPopStartScale);
  grow_ = engine::TweenScale(shape, engine::Vec3(1.0f), popGrowSeconds, {engine::Ease::OutBack, true});
  co_await engine::RealtimeWait{popGrowSeconds + popHoldSeconds};
  if (pop) fade_ = engine::TweenAlpha(*pop, 0.0f, popFadeSeconds, {engine::Ease::Linear, true});
}
