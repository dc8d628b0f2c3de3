#include "game/finalhit/FinalBossUI.h"

#include "engine/core/GameObject.h"
#include "engine/platform/GameEvents.h"
#include "engine/time/Clock.h"
#include "game/finalhit/AiBoss.h"
#include "game/player/PlayerAnimator.h"

void FinalBossUI::Awake() {
  Singleton::Awake();
  timeToKillTheFinalBoss = engine::RealtimeWait{kTapWindowSeconds};
  playerAnimator = scene().FindObjectOfType<PlayerAnimator>(true);
}

void FinalBossUI::OnEnable() {
  Time().SetTimeScale(kWindowTimeScale);
  // Only fingers that start touching from now on count: one already resting on the screen when
  // the panel comes up was not meant as the tap.
  subscription_ = GetInput().SubscribeFingerDown([this](const engine::Touch& finger) { BossIsDead(finger); });
  engine::GameEvents::Emit("FinalHitWindow", {{"open", true}});
  StartRoutine(WaitForTap());
}

void FinalBossUI::OnDisable() {
  GetInput().UnsubscribeFingerDown(subscription_);
  subscription_ = 0;
}

engine::Routine FinalBossUI::WaitForTap() {
  co_await timeToKillTheFinalBoss;  // real time: the slow motion does not lengthen the window
  if (!hasResult) SendFinalEvent(true);
}

void FinalBossUI::BossIsDead(const engine::Touch& /*finger*/) { SendFinalEvent(false); }

void FinalBossUI::SendFinalEvent(bool playerIsDead) {
  // Two fingers landing in one frame are one tap.
  if (hasResult) return;
  hasResult = true;
  PlayerIsDead = playerIsDead;
  engine::GameEvents::Emit("FinalHitWindow", {{"open", false}, {"tapped", !playerIsDead}});
  if (playerIsDead) {
    if (AiBoss* boss = AiBoss::Existing()) boss->KillPlayer();
  } else if (playerAnimator) {
    playerAnimator->StartShoot();
  }
  Time().SetTimeScale(1.0f);
  gameObject().SetActive(false);
}
