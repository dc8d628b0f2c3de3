#include "game/ai/AiBrain.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/GameEvents.h"
#include "engine/platform/Random.h"
#include "game/ai/AiAnimator.h"
#include "game/ai/AiData.h"
#include "game/ai/AiFieldOfView.h"
#include "game/ai/AiFollow.h"
#include "game/core/PhysicsLayer.h"
#include "game/player/PlayerActionArea.h"

void AiBrain::Awake() {
  myFieldOfView = GetComponent<AiFieldOfView>();
  myAnimator = GetComponentInChildren<AiAnimator>();
  myFollow = GetComponentInChildren<AiFollow>();
  if (engine::Rigidbody* body = GetComponentInChildren<engine::Rigidbody>()) Pelvis = &body->transform();
  // Whatever attack the scene left in the field of view, each chaser starts with a fresh draw.
  ChooseRandomAction();
}

int AiBrain::RosterId() const {
  const AiData* data = AiData::Existing();
  return data ? data->RosterIndexOf(this) : -1;
}

void AiBrain::SetMyState(AiState state) {
  myState = state;
  AcceptState(state);
}

void AiBrain::AcceptState(AiState acceptedState) {
  switch (acceptedState) {
    case AiState::Idle:
    case AiState::Chase: {
      const bool sees = acceptedState == AiState::Chase;
      if (myAnimator) myAnimator->SetAnimations(sees);
      if (myFollow) myFollow->Chase(sees);
      break;
    }
    case AiState::Jump:
    case AiState::Tackle: {
      const bool jump = acceptedState == AiState::Jump;
      engine::GameEvents::Emit("ChaserAttack", {{"id", RosterId()}, {"attack", jump ? "Jump" : "Tackle"}});
      // The animation calls back at once, so the slow-down's delay is already running when the
      // lunge begins.
      auto afterAction = [self = engine::Ref<AiBrain>(this)] {
        if (self) self->AfterPerformAction();
      };
      if (myAnimator) {
        if (jump) {
          myAnimator->PlayJumpAnimation(afterAction);
        } else {
          myAnimator->PlayTackleAnimation(afterAction);
        }
      }
      if (myFollow) {
        if (jump) {
          myFollow->Jump();
        } else {
          myFollow->Tackle();
        }
      }
      break;
    }
    default:
      break;
  }
}

void AiBrain::CanSeePlayer(bool CanSee) {
  myState = CanSee ? AiState::Chase : AiState::Idle;
  AcceptState(myState);
}

void AiBrain::PerformAction(AiState actionState) {
  if (actionPerformed) return;
  actionPerformed = true;
  StartRoutine(PerformActionDelay(actionState));
}

void AiBrain::AfterPerformAction() { StartRoutine(AfterActionDelay()); }

void AiBrain::ResetBrain() {
  // A scene without the layer keeps the pelvis where it is rather than on no layer at all.
  if (const int aiChar = PhysicsLayer::Instance()->AiChar; Pelvis && aiChar >= 0) Pelvis->gameObject().layer = aiChar;
  actionPerformed = false;
  engine::GameEvents::Emit("ChaserReset", {{"id", RosterId()}});
  if (myFollow) myFollow->ResetActions();
}

void AiBrain::LetGo() {
  if (AiFieldOfView* sight = myFieldOfView.Get()) {
    // Destruction waits for the frame's end; switched off now, the sight can neither see the
    // runner nor request an attack in what is left of this frame.
    sight->SetEnabled(false);
    Destroy(sight);
  }
  AcceptState(AiState::Idle);
  if (myFollow) myFollow->Disable();
}

void AiBrain::ChooseRandomAction() {
  const float r = engine::Random::Range(0.0f, 1.0f);
  if (myFieldOfView) myFieldOfView->MyAction = r > 0.5f ? AiActions::JumpOnPlayer : AiActions::TackleIntoPlayer;
}

bool AiBrain::FieldOfViewAlive() const { return myFieldOfView && myFieldOfView->IsActiveAndEnabled(); }

engine::Routine AiBrain::PerformActionDelay(AiState actionState) {
  StartRoutine(SendStoppedChaseMessage());
  co_await PlayActionDelay;
  SetMyState(actionState);
}

engine::Routine AiBrain::SendStoppedChaseMessage() {
  PlayerActionArea::Instance()->AcceptChaser(&transform());
  co_await stopActionMessageDelay;
  PlayerActionArea::Instance()->RemoveChaser(&transform());
}

engine::Routine AiBrain::AfterActionDelay() {
  co_await brainDelay;
  // A chaser let go meanwhile has no sight left and stands still: the cycle ends here.
  if (!myFollow || !myFollow->operational || !FieldOfViewAlive()) co_return;
  myFollow->StopAction(myState);
  myFieldOfView->ChangeFieldOfView();
  ChooseRandomAction();
}
