/*
 * Takes a level from setup to scene reload. StartLevel readies the playground, chasers, balls and
 * player in that order, then opens the path phase. InitFinalHit moves play to the final hit, and
 * FailLevel or WinLevel leads to a panel and a queued Restart, which loads the level scene again.
 */
#include "game/core/LevelManager.h"

#include "engine/core/Runtime.h"
#include "engine/platform/GameEvents.h"
#include "game/ai/AiData.h"
#include "game/arena/BallSpawner.h"
#include "game/arena/EnvPlayground.h"
#include "game/arena/VfxManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/PhaseSwitcher.h"
#include "game/core/SaveData.h"
#include "game/path/MoveOnPath.h"
#include "game/path/UIManager.h"

void LevelManager::Awake() {
  Singleton::Awake();
  balllSpawner = GetComponent<BallSpawner>();
  // Invoke finds these handlers by name, so the strings must match those passed in FailLevel,
  // ShowLoss and WinLevel.
  BindMessage("FailWithDelay", [this] { FailWithDelay(); });
  BindMessage("Restart", [this] { Restart(); });
}

void LevelManager::Start() { StartLevel(); }

void LevelManager::StartLevel() {
  if (AudioManager* audio = AudioManager::Instance()) audio->Play("Ambient");
  Time().SetTimeScale(1.0f);
  const int level = SaveData::Instance()->GetCurrentLevel();
  engine::GameEvents::Emit("LevelStart", {{"level", level}});
  if (playgroundPrefab) playgroundPrefab->FixTransforms(SaveData::Instance()->GetCurrentLevel());
  // The chasers first: the balls are laid beside the roster the level's group has just filled.
  AiData::Instance()->SetupAi(SaveData::Instance()->GetCurrentLevel());
  if (balllSpawner) balllSpawner->SpawnBalls(SaveData::Instance()->GetCurrentLevel());
  MoveOnPath::Instance()->SetupPlayer(LevelPlayerData());
  // Raised once the setup calls above have returned, before the path phase starts.
  GameRunning = true;
  PhaseSwitcher::Instance()->StartPathPhase();
}

void LevelManager::FailLevel(bool deathByFinalBoss) {
  if (deathByFinalBoss) {
    // Everything in ShowLoss waits, not just the panel, so the reload comes after both delays
    // added together.
    Invoke("FailWithDelay", kBossFailPanelSeconds);
    return;
  }
  ShowLoss();
}

void LevelManager::FailWithDelay() { ShowLoss(); }

void LevelManager::ShowLoss() {
  if (WinCondition) WinCondition->SetActive(false);
  AiData::Instance()->DisableAi();
  VfxManager::Instance()->PlaySpectatorsEvent();
  UIManager::Instance()->BringUpLosePanel();
  Invoke("Restart", kFailReloadSeconds);
}

void LevelManager::WinLevel(std::int32_t postLevelGroundMult) {
  UIManager::Instance()->BringUpWinPanel(postLevelGroundMult);
  SaveData* save = SaveData::Instance();
  save->SaveCurrentData(save->GetCurrentLevel());
  // The level is read again after saving, so the event carries whatever number the save left.
  engine::GameEvents::Emit("LevelSaved", {{"level", save->GetCurrentLevel()}});
  Invoke("Restart", kWinReloadSeconds);
}

void LevelManager::InitFinalHit() {
  AiData::Instance()->DisableAi();
  PhaseSwitcher::Instance()->FinalHitPhase();
  VfxManager::Instance()->PlaySpectatorsEvent();
}

void LevelManager::Restart() {
  engine::GameEvents::Emit("Restart");
  runtime().scenes.LoadScene(kLevelSceneIndex);
}
