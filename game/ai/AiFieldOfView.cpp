/*
 * Turns trigger contacts with the runner's pelvis into the sight flag, which drives the brain and
 * keeps the per-frame range check alive. A fresh contact also settles the look-ahead and starts
 * the check for the held attack, while a lasting one only restores the chase. Once an attack is
 * over the brain has the sphere shrink and regrow, so the runner drops out of sight and must be
 * found again.
 */
#include "game/ai/AiFieldOfView.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/GameEvents.h"
#include "engine/platform/Random.h"
#include "engine/time/Clock.h"
#include "game/ai/AiBrain.h"
#include "game/ai/AiData.h"
#include "game/ai/AiFollow.h"
#include "game/arena/HelperPlacement.h"
#include "game/camera/CameraEvents.h"

void AiFieldOfView::Start() {
  if (myBrain) myBrain->SetMyState(AiState::Idle);
  if (detectionCollider) detectionCollider->radius = SightRange;
  const engine::Vec3 placed = HelperPlacement::RandomPointInBox(
      transform().Position(), engine::Vec3(randomPlacementCubeSize), kPlacementHeight);
  transform().SetPosition(placed);
  engine::GameEvents::Emit("ChaserPlaced", {{"id", myBrain ? myBrain->RosterId() : -1},
                                            {"x", placed.x},
                                            {"z", placed.z},
                                            {"sight", SightRange}});
}

void AiFieldOfView::SetCanSeePlayer(bool value) {
  // Only a change emits the event, but the brain is told each time and enters Chase or Idle again
  // even for a repeated value.
  const bool changed = value != canSeePlayer;
  canSeePlayer = value;
  if (changed) engine::GameEvents::Emit("ChaserSees", {{"id", myBrain ? myBrain->RosterId() : -1}, {"on", value}});
  if (myBrain) myBrain->CanSeePlayer(value);
}

bool AiFieldOfView::IsRunner(const engine::Collider& other) { return other.gameObject().CompareTag(PLAYER); }

void AiFieldOfView::StartSeeing() {
  if (CameraEvents* camera = CameraEvents::Existing()) camera->AcceptTargetLookAt(&transform());
  SetCanSeePlayer(true);
}

void AiFieldOfView::OnTriggerEnter(engine::Collider& other) {
  // The flag test keeps another contact made while he is already seen from starting a second range
  // check.
  if (!IsRunner(other) || canSeePlayer) return;
  StartSeeing();
  ChooseAction();
}

void AiFieldOfView::OnTriggerStay(engine::Collider& other) {
  // Found while already inside (the sphere grew over him unseen): chase, but no attack until he
  // comes in afresh.
  if (!IsRunner(other) || canSeePlayer) return;
  StartSeeing();
}

void AiFieldOfView::OnTriggerExit(engine::Collider& other) {
  if (!IsRunner(other) || !canSeePlayer) return;
  if (CameraEvents* camera = CameraEvents::Existing()) camera->RemoveTargetLookAt(&transform());
  SetCanSeePlayer(false);
}

void AiFieldOfView::ChooseAction() {
  ResetTimer();
  switch (MyAction) {
    case AiActions::TackleIntoPlayer: StartRoutine(CheckForTackle()); break;
    case AiActions::JumpOnPlayer: StartRoutine(CheckForJump()); break;
    default: break;
  }
}

void AiFieldOfView::ResetTimer() {
  AiFollow* follow = myBrain ? myBrain->myFollow.Get() : nullptr;
  if (!follow) return;
  // Forward directions 60 degrees apart give 0.5 and select aiming ahead; 30 degrees gives about
  // 0.87 and changes nothing. Without a Target the product is 0, which also selects aiming ahead.
  if (follow->CalculateDotProduct() < kEstimationDotThreshold) {
    follow->GoIntoEstimationMode(engine::Random::Range(kEstimationMin, kEstimationMax));
  }
}

void AiFieldOfView::ChangeFieldOfView() { StartRoutine(RegainSight()); }

engine::Routine AiFieldOfView::CheckForJump() { return CheckRange(AiState::Jump); }
engine::Routine AiFieldOfView::CheckForTackle() { return CheckRange(AiState::Tackle); }

engine::Routine AiFieldOfView::CheckRange(AiState attack) {
  while (canSeePlayer && Target) {
    const AiData* data = AiData::Instance();  // read every step: a new preset counts at once
    const float startRange = attack == AiState::Jump ? data->grabStartRange : data->tackleStartRange;
    // With the easy preset a runner 8 units away sets off a tackle (8 < 10), while a jump waits
    // until he is closer than 7.
    if (glm::distance(transform().Position(), Target->Position()) < startRange) {
      // One request per check, accepted or not: a busy brain ignores it.
      if (myBrain) myBrain->PerformAction(attack);
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine AiFieldOfView::RegainSight() {
  if (!detectionCollider) co_return;
  // Starts from the current radius, since an earlier regrowth may have stopped short of
  // SightRange.
  const float start = detectionCollider->radius;
  for (float t = 0.0f; t <= 1.0f && detectionCollider;) {
    detectionCollider->radius = start * (1.0f - t);
    t += Time().DeltaTime() * kRegainRate;
    co_await engine::NextFrame{};
  }
  // Not set to SightRange at the end: the sphere keeps the last value written, up to one step
  // short of its full size, until the next attack.
  for (float t = 0.0f; t <= 1.0f && detectionCollider;) {
    // At 0.06 s a frame t takes 0, 0.3, 0.6 and 0.9, so a SightRange of 10 ends at radius 9.
    detectionCollider->radius = SightRange * t;
    t += Time().DeltaTime() * kRegainRate;
    co_await engine::NextFrame{};
  }
}
