#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PlayerForward;

/// The one place that sets the runner's animation parameters: idle or running, the dodges, the
/// jump and the final shot. Sits next to PlayerForward on the runner's object.
class PlayerAnimator final : public engine::Component {
 public:
  // Parameter keys. Fixed by their names, so a call before the first frame (the level start's
  // Path phase sets "Idle") already reaches the controller.
  const int DodgeRightHash = engine::Animator::StringToHash("DodgeRight");
  const int DodgeLeftHash = engine::Animator::StringToHash("DodgeLeft");
  const int RunHash = engine::Animator::StringToHash("Run");
  const int Jump = engine::Animator::StringToHash("Jump");
  const int Idle = engine::Animator::StringToHash("Idle");
  const int ShootHash = engine::Animator::StringToHash("Shoot");

  void RestrictIdle(bool Idle);
  /// The dodge triggers, set only while no move is in progress.
  void DodgeRight();
  void DodgeLeft();
  void RunAfterDodge();
  void RestrictAnimator(bool Active);
  void PlayerJump();
  void StartShoot();

  /// The runner's animation controller (the first Animator at or below this object).
  engine::Animator* MyAnimator() const { return myAnimator.Get(); }

 protected:
  void Awake() override;

 private:
  void DodgeTrigger(int hash);

  engine::Ref<engine::Animator> myAnimator;
  engine::Ref<PlayerForward> playerForward;
};
