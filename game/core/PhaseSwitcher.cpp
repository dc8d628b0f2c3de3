/*
 * Moves the level from phase to phase: each entry point records and reports the new phase, shifts
 * camera priorities so that the wanted view wins, and switches the drawing and swipe inputs.
 * StartPathPhase and ActionPhase do nothing unless the level's GameRunning is true, while
 * StartFailPhase and FinalHitPhase clear that flag themselves. Steps that must wait for a camera
 * or a delay run as routines on this component, timed in scaled game time.
 */
#include "game/core/PhaseSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/platform/GameEvents.h"
#include "game/audio/AudioManager.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveData.h"
#include "game/finalhit/AiBoss.h"
#include "game/finalhit/BallScaler.h"
#include "game/path/MoveOnPath.h"
#include "game/path/PathInput.h"
#include "game/path/UIManager.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerForward.h"
#include "game/player/TrailInput.h"

void PhaseSwitcher::Awake() {
  Singleton::Awake();
  cameraTransitionSeconds = engine::ScaledWait{kCameraTransitionSeconds};
  // Cached for FinalHitPhase, which mirrors this stage's offset; it stays null when there is no
  // shoot camera.
  if (shootCamera) framingTransposerOnShootCamera = shootCamera->gameObject().GetComponent<engine::CameraFollowStage>();
}

const char* PhaseSwitcher::PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Path: return "Path";
    case Phase::Action: return "Action";
    case Phase::Fail: return "Fail";
    case Phase::Win: return "Win";
    case Phase::FinalHit: return "FinalHit";
  }
  return "Unknown";
}

void PhaseSwitcher::Enter(Phase phase) {
  // Set before the event goes out, so a listener that reads currentPhase already sees the new
  // phase.
  currentPhase = phase;
  engine::GameEvents::Emit("Phase", {{"phase", PhaseName(phase)}});
}

void PhaseSwitcher::SetPriority(const engine::Ref<engine::VirtualCamera>& camera, int priority) {
  if (camera) camera->SetPriority(priority);
}

// Prefers the ball scaler's player transform and falls back to the object the path motion moves.
// The result can be null, so callers must test it.
engine::Transform* PhaseSwitcher::RunnerRoot() {
  if (BallScaler* scaler = BallScaler::Existing(); scaler && scaler->playerTransform) return scaler->playerTransform.Get();
  return MoveOnPath::Instance()->ObjectToMove.Get();
}

void PhaseSwitcher::SetPathInputEnabled(bool enabled) {
  if (PlayerPathInput) PlayerPathInput->SetEnabled(enabled);
}

void PhaseSwitcher::SetSwipeInputEnabled(bool enabled) {
  if (TrailInput) TrailInput->SetEnabled(enabled);
}

void PhaseSwitcher::StartPathPhase() {
  LevelManager* level = LevelManager::Instance();
  // StartLevel has to set GameRunning before it asks for this phase, or the request is dropped
  // here.
  if (!level->GameRunning) return;
  if (playerForward) playerForward->FixParentChildPosition();
  Enter(Phase::Path);
  if (playerAnimator) playerAnimator->RestrictIdle(true);
  SetPriority(PathCamera, 1);
  SetPriority(ActionCamera, 0);
  SetPriority(EventCamera, 0);
  SetPathInputEnabled(true);  // enabling it clears the drawn trail
  SetSwipeInputEnabled(false);
  if (SaveData::Instance()->GetCurrentLevel() == 1 && level->PathTutorial) {
    level->PathTutorial->SetActive(true);
    engine::GameEvents::Emit("Tutorial", {{"name", "Path"}, {"shown", true}});
  }
}

void PhaseSwitcher::ActionPhase(Callback callback) {
  if (!LevelManager::Instance()->GameRunning) return;
  Enter(Phase::Action);
  SetPriority(PathCamera, 0);
  SetPriority(ActionCamera, 1);
  // Drawing ends at once, but swipes stay off until StartActionPhase has waited out the camera
  // transition.
  SetPathInputEnabled(false);
  StartRoutine(StartActionPhase(std::move(callback)));
}

engine::Routine PhaseSwitcher::StartActionPhase(Callback callback) {
  co_await cameraTransitionSeconds;
  if (playerAnimator) playerAnimator->RestrictIdle(false);
  // A scene without an audio manager gives null here and simply stays silent.
  if (AudioManager* audio = AudioManager::Instance()) audio->Play("FootSteps");
  if (callback) callback();
  SetSwipeInputEnabled(true);
  co_await engine::ScaledWait{kBossWalkDelaySeconds};
  if (AiBoss* boss = AiBoss::Existing()) boss->MoveBoss();
  LevelManager* level = LevelManager::Instance();
  if (SaveData::Instance()->GetCurrentLevel() == 1 && level->ActionTutorial) {
    // The freeze comes after both scaled waits, which could not run out at time scale 0.
    // DisableOnTouch sets the scale back to 1 when a finger hides its overlay.
    Time().SetTimeScale(0.0f);
    level->ActionTutorial->SetActive(true);
    engine::GameEvents::Emit("Tutorial", {{"name", "Action"}, {"shown", true}});
  }
}

void PhaseSwitcher::StartFailPhase(bool deathByFinalBoss) {
  LevelManager::Instance()->GameRunning = false;
  Enter(Phase::Fail);
  // After a boss tackle the camera priorities stay as they are, so a shoot camera raised by
  // FinalHitPhase keeps the view. Any other failure hands the view to the event camera.
  if (!deathByFinalBoss) {
    SetPriority(PathCamera, 0);
    SetPriority(ActionCamera, 0);
    SetPriority(EventCamera, 1);
  }
  SetSwipeInputEnabled(false);
  SetPathInputEnabled(false);
}

void PhaseSwitcher::FinalHitPhase() {
  // The shoot camera is authored for a runner right of the centre line; mirror it for the left.
  engine::Transform* runner = RunnerRoot();
  // A runner at exactly x = 0 keeps the authored view.
  if (runner && runner->Position().x < 0.0f && shootCamera) {
    engine::Transform& camera = shootCamera->transform();
    const engine::Vec3 euler = camera.LocalEulerAngles();
    // Mirroring across the centre line negates the yaw and the sideways offset and keeps the
    // pitch: a yaw of -20 becomes 20, and an offset x of 3 becomes -3. Both flip the current
    // values, so a second pass would undo the first.
    camera.SetLocalEulerAngles({euler.x, -euler.y, euler.z});
    if (framingTransposerOnShootCamera) framingTransposerOnShootCamera->followOffset.x *= -1.0f;
  }
  LevelManager::Instance()->GameRunning = false;
  Enter(Phase::FinalHit);
  SetSwipeInputEnabled(false);
  SetPathInputEnabled(false);
  SetPriority(PathCamera, 0);
  SetPriority(ActionCamera, 0);
  SetPriority(EventCamera, 0);
  SetPriority(shootCamera, 1);
  if (BallScaler* scaler = BallScaler::Existing()) scaler->FacePlayerToShootDirection();
  // The panel waits in the callback, so it comes up only after the shoot delay, once the path
  // motion is off and the runner has been turned again.
  StartRoutine(StartShootPhase([] { UIManager::Instance()->BringUpFinalBossUIPanel(); }));
}

engine::Routine PhaseSwitcher::StartShootPhase(Callback callback) {
  co_await engine::ScaledWait{kShootDelaySeconds};
  MoveOnPath::Instance()->SetEnabled(false);
  // The path motion kept turning him along the route until this frame, over the turn of the
  // touchdown: he faces the boss again now that he stands still, so the shot goes where he looks.
  if (BallScaler* scaler = BallScaler::Existing()) scaler->FacePlayerToShootDirection();
  if (callback) callback();
}

// Has no end of its own: it turns the camera every frame until the orbit stage is gone.
engine::Routine PhaseSwitcher::WinCameraOrbit() {
  if (WinCamera) WinCameraOrbital = WinCamera->gameObject().GetComponent<engine::CameraOrbitStage>();
  if (!WinCameraOrbital) co_return;
  WinCameraOrbital->horizontalAxis = kWinOrbitStartDegrees;
  for (;;) {
    // Tested on every pass because the camera can be destroyed while the routine waits for the
    // next frame.
    if (!WinCameraOrbital) co_return;
    // Scaling by the frame time keeps the turn rate the same at any frame rate; at time scale 0
    // the orbit stands still.
    WinCameraOrbital->horizontalAxis += kWinOrbitDegreesPerSecond * Time().DeltaTime();
    co_await engine::NextFrame{};
  }
}
