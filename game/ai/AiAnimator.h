#pragma once
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/ai/AiBase.h"

/// Turns the brain's state entries into the chaser's animation parameters: seeing or not, the
/// two attacks, and a fresh idle-cycle offset at each Idle and Chase entry so that chasers do
/// not idle in step. Sits on the chaser's root or below it.
class AiAnimator final : public AiBase {
 public:
  using Callback = std::function<void()>;

  // Parameter keys. Fixed by their names, so the field of view's Idle entry before the first
  // frame already reaches the controller.
  const int CanSeePlayerHash = engine::Animator::StringToHash("CanSeePlayer");
  const int JumpHash = engine::Animator::StringToHash("Jump");
  const int TackleHash = engine::Animator::StringToHash("Tackle");
  const int IdleCycleOffsetHash = engine::Animator::StringToHash("IdleCycleOffset");

  /// Sets "CanSeePlayer", then draws "IdleCycleOffset" uniformly from 0 to 1.
  void SetAnimations(bool CanSeePlayer);
  /// Fires "Jump" (or "Tackle") and calls `Callback` before returning.
  void PlayJumpAnimation(const Callback& Callback);
  void PlayTackleAnimation(const Callback& Callback);

  /// The chaser's animation controller (the first Animator at or below this object).
  engine::Animator* MyAnimator() const { return myAnimator.Get(); }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Animator> myAnimator;
};
