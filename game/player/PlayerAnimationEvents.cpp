#include "game/player/PlayerAnimationEvents.h"

#include "engine/core/GameObject.h"
#include "engine/platform/GameEvents.h"
#include "game/finalhit/AiBoss.h"
#include "game/finalhit/BallScaler.h"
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
  // From here the ball moves with the throwing hand, where it is now.
  BallScaler* scaler = BallScaler::Existing();
  if (scaler && scaler->playerBall && BallFollowParent) scaler->playerBall->SetParent(BallFollowParent.Get(), true);
}

void PlayerAnimationEvents::Shoot() {
  engine::GameEvents::Emit("Shoot");
  // The boss's camera first, above the shot camera, so the blend follows the ball to him.
  if (AiBoss* boss = AiBoss::Existing(); boss && boss->bossCamera) boss->bossCamera->SetPriority(AiBoss::kBossCameraPriority);
  if (BallScaler* scaler = BallScaler::Existing()) scaler->MoveToBossTarget();
}
