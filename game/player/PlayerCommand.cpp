/*
 * Turns a swipe direction into a move and uses TrailInput's CanHaveInput as the lock between
 * swipes. SetCommand closes the lock and then hands over: the jump gets a callback that reopens
 * it, the burst reopens it at once, and a dodge leaves it closed until its slide ends. The burst
 * is a routine that takes back at its end what it switched on at its start.
 */
#include "game/player/PlayerCommand.h"

#include "engine/core/GameObject.h"
#include "engine/platform/GameEvents.h"
#include "game/arena/VfxManager.h"
#include "game/audio/AudioManager.h"
#include "game/path/MoveOnPath.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerForward.h"
#include "game/player/TrailInput.h"

void PlayerCommand::Awake() {
  Singleton::Awake();
  playerForward = GetComponentInChildren<PlayerForward>(true);
  speedDuration = engine::RealtimeWait{kSpeedBurstRealSeconds};
}

void PlayerCommand::SetCommand(DraggedDirection currentCommand) {
  engine::GameEvents::Emit("Command", {{"dir", DraggedDirectionName(currentCommand)}});
  // Closed before the switch because the burst reopens it within this same call; closing it
  // afterwards would leave swipes shut.
  TrailInput::Instance()->CanHaveInput = false;
  switch (currentCommand) {
    case DraggedDirection::Up:
      VfxManager::Instance()->PlaySpectatorsExcitement();
      // The callback holds a bare `this`, so this component must still exist when the jump ends.
      playerForward->PlayerJump([this] { OnCommandFinished(); });
      return;
    case DraggedDirection::Down:
      StartRoutine(SendSpeedCommand());
      // Needed although the routine reopens the input too: a burst requested while one runs
      // returns before that point, and swipes would stay closed.
      OnCommandFinished();
      return;
    case DraggedDirection::Right:
    case DraggedDirection::Left:
      // The body's slide starts at the dodge clip's event; its end reopens the swipes.
      if (currentCommand == DraggedDirection::Right) {
        playerForward->MyAnimator()->DodgeRight();
      } else {
        playerForward->MyAnimator()->DodgeLeft();
      }
      // Raised only after the trigger, because PlayerAnimator ignores a dodge while OnAction is
      // set; the other order would swallow this very dodge.
      playerForward->OnAction = true;
      VfxManager::Instance()->PlaySpectatorsExcitement();
      return;
  }
}

engine::Routine PlayerCommand::SendSpeedCommand() {
  // Without this guard a second swipe down would stack another speed step on the running burst.
  if (IsOnSpeedCommand) co_return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayOnShot("SpeedUp");
  IsOnSpeedCommand = true;
  MoveOnPath::Instance()->ChangeSpeed(1);
  VfxManager::Instance()->RestrictSpeedVFX(true);
  if (onSpeedBurst) onSpeedBurst(true);
  engine::GameEvents::Emit("SpeedBurst", {{"on", true}});
  OnCommandFinished();
  // Real time: the slow motion of a later swipe does not lengthen the burst.
  co_await speedDuration;
  // The routine has to get this far: from here it takes back the speed step and clears the flag
  // that lets the next burst start.
  MoveOnPath::Instance()->ChangeSpeed(-1);
  VfxManager::Instance()->RestrictSpeedVFX(false);
  if (onSpeedBurst) onSpeedBurst(false);
  engine::GameEvents::Emit("SpeedBurst", {{"on", false}});
  IsOnSpeedCommand = false;
}

void PlayerCommand::OnCommandFinished() { TrailInput::Instance()->CanHaveInput = true; }
