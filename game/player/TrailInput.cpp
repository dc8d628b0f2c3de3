#include "game/player/TrailInput.h"

#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "game/player/PlayerCommand.h"
#include "game/player/SwipeDetector.h"

void TrailInput::Awake() {
  Singleton::Awake();
  CanHaveInput = true;
}

// Runs in the Update stage, after the input stage has told the finger-down subscribers. So on
// level 1 the action tutorial's handler (DisableOnTouch) has already unfrozen the game (time
// scale 1) when the same touch reaches this step, and its start then slows the game to 0.25:
// the swipe that dismisses the tutorial runs in slow motion like every other and commands on
// its lift.
void TrailInput::Update() {
  if (GetInput().TouchCount() == 0) return;
  PlayerTouch = GetInput().GetTouch(0);
  GetSwipeInput();
}

void TrailInput::GetSwipeInput() {
  switch (PlayerTouch.phase) {
    case engine::TouchPhase::Began:
      fingerDown_ = true;
      touchAbandoned_ = false;
      if (!CanHaveInput) return;
      Time().SetTimeScale(kSlowMotionTimeScale);
      slowMotion_ = true;
      startTouchPos = PlayerTouch.position;
      return;
    case engine::TouchPhase::Ended: {
      fingerDown_ = false;
      if (touchAbandoned_ || !CanHaveInput) {
        touchAbandoned_ = false;
        EndSlowMotion();
        return;
      }
      const engine::Vec2 drag = PlayerTouch.position - startTouchPos;
      PlayerCommand::Instance()->SetCommand(SwipeDetector::GetDragDirection({drag.x, drag.y, 0.0f}));
      Time().SetTimeScale(1.0f);
      slowMotion_ = false;
      return;
    }
    case engine::TouchPhase::Cancelled:
      fingerDown_ = false;
      touchAbandoned_ = false;
      EndSlowMotion();
      return;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      return;
  }
}

void TrailInput::OnDisable() {
  // While disabled no touch is read, so a finger down now would lift unseen, or be seen again
  // only after the next enable, without its start.
  touchAbandoned_ = fingerDown_;
  fingerDown_ = false;
  EndSlowMotion();
}

void TrailInput::EndSlowMotion() {
  if (slowMotion_ && Time().TimeScale() == kSlowMotionTimeScale) Time().SetTimeScale(1.0f);
  slowMotion_ = false;
}
