/*
 * Switches the level's panels and runs the error message's fade as a routine that advances once
 * per frame. Each panel is shown first and then reported by name in a "Panel" event. Win and lose
 * also hide the HUD, while the final-hit panel leaves it as it is. A new error stops the running
 * fade before starting another, so the old one does not go on writing the text's colour.
 */
#include "game/path/UIManager.h"

#include "engine/math/Rgba.h"
#include "engine/platform/GameEvents.h"
#include "engine/time/Clock.h"
#include "game/finalhit/UIResultVFX.h"

void UIManager::Awake() {
  Singleton::Awake();
  uiResultVfx = GetComponent<UIResultVFX>();
}

void UIManager::SendPathErrorMessage() {
  StopAllRoutines();  // a fade in progress is abandoned where it stands
  StartRoutine(FadeInOutErrorMessage());
}

engine::Routine UIManager::FadeInOutErrorMessage() {
  const engine::Rgba clear{0.0f, 0.0f, 0.0f, 0.0f};
  const engine::Rgba white{1.0f, 1.0f, 1.0f, 1.0f};
  // The fade adds up frame times, so it takes about one second. The clear colour is black with
  // zero alpha, so the text brightens as it becomes opaque: at t = 0.25 it is a quarter-bright
  // grey at a quarter of full alpha.
  for (float t = 0.0f; t <= 1.0f;) {
    if (PathErrorMessage) PathErrorMessage->color = engine::Lerp(clear, white, t);
    t += Time().DeltaTime();
    co_await engine::NextFrame{};
  }
  co_await engine::ScaledWait{kErrorHoldSeconds};
  for (float t = 0.0f; t <= 1.0f;) {
    if (PathErrorMessage) PathErrorMessage->color = engine::Lerp(white, clear, t);
    t += Time().DeltaTime();
    co_await engine::NextFrame{};
  }
}

void UIManager::BringUpLosePanel() {
  if (HUD) HUD->SetActive(false);
  if (LosePanel) LosePanel->SetActive(true);
  engine::GameEvents::Emit("Panel", {{"name", "Lose"}});
}

void UIManager::BringUpWinPanel(std::int32_t postLevelGroundMult) {
  if (HUD) HUD->SetActive(false);
  if (WinPanel) WinPanel->SetActive(true);
  engine::GameEvents::Emit("Panel", {{"name", "Win"}});
  if (uiResultVfx) uiResultVfx->ShowCollectedCoins(postLevelGroundMult);
}

void UIManager::BringUpFinalBossUIPanel() {
  if (FinalBossPanel) FinalBossPanel->SetActive(true);
  engine::GameEvents::Emit("Panel", {{"name", "FinalHit"}});
}
