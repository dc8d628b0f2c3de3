/*
 * Finds the coin display's parts once on waking, then fills, announces and pops them on request,
 * skipping whichever are absent.
 */
#include "game/finalhit/UIResultVFX.h"

#include <string>

#include "engine/platform/GameEvents.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"

void UIResultVFX::Awake() {
  if (!CollectedCoins) return;
  canvasGroup = CollectedCoins->GetComponent<engine::CanvasGroup>();
  // Until this has run, ShowCollectedCoins has no amount text to fill.
  collectedCoinsAmount = CollectedCoins->GetComponentInChildren<engine::UIText>(true);
}

void UIResultVFX::ShowCollectedCoins(int mult) {
  const int coins = mult * kCoinsPerMultiplier;
  if (collectedCoinsAmount) collectedCoinsAmount->text = std::to_string(coins);
  if (multiplierText) multiplierText->text = "\u00D7" + std::to_string(mult);
  engine::GameEvents::Emit("Coins", {{"amount", coins}});
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayOnShot(kCoinsSound);
  // Both tweens name only their end value, so the pop shows only if the display starts at another
  // scale or alpha.
  if (CollectedCoins) engine::TweenScale(CollectedCoins->transform(), engine::Vec3(1.0f), kPopSeconds);
  if (canvasGroup) engine::TweenAlpha(*canvasGroup, 1.0f, kPopSeconds);
}
