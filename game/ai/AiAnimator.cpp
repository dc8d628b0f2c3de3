/*
 * Writes the brain's state entries to the Animator as parameters; without an Animator the writes
 * are skipped.
 */
#include "game/ai/AiAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"

void AiAnimator::Awake() {
  AiBase::Awake();
  myAnimator = GetComponentInChildren<engine::Animator>(true);
}

void AiAnimator::SetAnimations(bool CanSeePlayer) {
  const float offset = engine::Random::Range(0.0f, 1.0f);
  if (!myAnimator) return;
  myAnimator->SetBool(CanSeePlayerHash, CanSeePlayer);
  myAnimator->SetFloat(IdleCycleOffsetHash, offset);
}

void AiAnimator::PlayJumpAnimation(const Callback& Callback) {
  if (myAnimator) myAnimator->SetTrigger(JumpHash);
  // Runs with or without an Animator, because the brain schedules the chaser's slow-down from this
  // callback.
  if (Callback) Callback();
}

void AiAnimator::PlayTackleAnimation(const Callback& Callback) {
  if (myAnimator) myAnimator->SetTrigger(TackleHash);
  if (Callback) Callback();
}
