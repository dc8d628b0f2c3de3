/*
 * Writes the runner's animation parameters, or the animator's enabled state, through references
 * found in Awake. The calls do not test those references, so Awake must have run before them.
 * Dodges alone pass a gate, PlayerForward's OnAction flag; the other triggers are set whatever the
 * runner is doing.
 */
#include "game/player/PlayerAnimator.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerForward.h"

void PlayerAnimator::Awake() {
  myAnimator = GetComponentInChildren<engine::Animator>(true);
  playerForward = GetComponent<PlayerForward>();
}

void PlayerAnimator::RestrictIdle(bool idle) { myAnimator->SetBool(Idle, idle); }

// Reads OnAction but does not raise it; marking the move as begun is left to the caller.
void PlayerAnimator::DodgeTrigger(int hash) {
  // A move in progress keeps its clip: no second dodge is queued behind it.
  if (playerForward->OnAction) return;
  myAnimator->SetTrigger(hash);
}

void PlayerAnimator::DodgeRight() { DodgeTrigger(DodgeRightHash); }
void PlayerAnimator::DodgeLeft() { DodgeTrigger(DodgeLeftHash); }
void PlayerAnimator::RunAfterDodge() { myAnimator->SetTrigger(RunHash); }
void PlayerAnimator::RestrictAnimator(bool active) { myAnimator->SetEnabled(active); }
void PlayerAnimator::PlayerJump() { myAnimator->SetTrigger(Jump); }
void PlayerAnimator::StartShoot() { myAnimator->SetTrigger(ShootHash); }
