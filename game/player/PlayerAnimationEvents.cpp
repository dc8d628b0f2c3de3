#include "game/player/PlayerAnimationEvents.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerForward.h"

void PlayerAnimationEvents::Awake() {
  playerForward = GetComponentInParent<PlayerForward>(true);
  BindMessage("CommandDodgeRight", [this] { CommandDodgeRight(); });
  BindMessage("CommandDodgeLeft", [this] { CommandDodgeLeft(); });
  BindMessage("StickBallToFollow", [this] { StickBallToFollow(); });
  BindMessage("Shoot", [this] { Shoot(); });
}

void PlayerAnimationEvents::CommandDodgeRight() { playerForward->Dodge(true); }

void PlayerAnimationEvents::CommandDodgeLeft() { playerForward->Dodge(false); }

void PlayerAnimationEvents::StickBallToFollow() {
  // The carried ball (BallScaler.playerBall) is re-parented under BallFollowParent here, keeping
  // its world pose, once the ball has its own component.
}

void PlayerAnimationEvents::Shoot() {
  // Here the boss's camera (AiBoss.bossCamera) takes priority 10 and the ball flies to him
  // (BallScaler.MoveToBossTarget), once the boss and the ball's flight exist.
}
