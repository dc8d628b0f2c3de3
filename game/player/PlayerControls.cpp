#include "game/player/PlayerControls.h"

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/GameEvents.h"
#include "engine/platform/Log.h"
#include "game/core/LevelManager.h"
#include "game/core/PhaseSwitcher.h"
#include "game/core/PhysicsLayer.h"
#include "game/path/MoveOnPath.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerForward.h"
#include "game/player/TrailInput.h"

namespace {

// Added to the throw direction before scaling, so even a zero direction throws the body straight
// up.
const engine::Vec3 kLift{0.0f, 1.0f, 0.0f};

}  // namespace

void PlayerControls::Awake() {
  BodyParts.clear();
  for (engine::CharacterJoint* joint : GetComponentsInChildren<engine::CharacterJoint>()) {
    if (auto* body = joint->gameObject().GetComponent<engine::Rigidbody>()) BodyParts.emplace_back(body);
  }
  // Must follow the loop above, since it works on BodyParts; run earlier, it would miss the limbs.
  DisableCharPhysics();

  playerAnimator = GetComponentInChildren<PlayerAnimator>(true);
  playerForward = GetComponentInChildren<PlayerForward>(true);
  // A new attempt starts animated and running, whatever the previous one left switched off.
  if (engine::Animator* animator = RunnerAnimator()) animator->SetEnabled(true);
  if (playerForward) playerForward->SetEnabled(true);
}

engine::Animator* PlayerControls::RunnerAnimator() const {
  if (!playerAnimator) return nullptr;
  // MyAnimator is null until PlayerAnimator's own Awake has run. The search below starts from the
  // same object and finds the same animator, so the order of the two Awakes does not matter.
  if (engine::Animator* animator = playerAnimator->MyAnimator()) return animator;
  return playerAnimator->GetComponentInChildren<engine::Animator>(true);
}

void PlayerControls::DisableCharPhysics() {
  for (const engine::Ref<engine::Rigidbody>& part : BodyParts) {
    if (part) part->SetKinematic(true);
  }
  if (Pelvis) {
    Pelvis->SetKinematic(true);
  } else {
    engine::Log::Error("PlayerControls: the runner has no Pelvis; his ragdoll cannot fall");
  }
  for (const engine::Ref<engine::Rigidbody>& piece : PlayerClothParts) {
    if (piece) piece->SetKinematic(true);
  }
}

void PlayerControls::AddFailForce(engine::Rigidbody* rb, engine::Vec3 forceDirection, float forcePower) {
  if (!rb) return;
  // A kinematic body ignores forces, so it has to become dynamic before the impulse.
  rb->SetKinematic(false);
  // The sum is not normalized: direction (0, 0, -1) with power 10 gives (0, 10, -10), as much lift
  // as push.
  rb->AddForce((forceDirection + kLift) * forcePower, engine::ForceMode::Impulse);
}

void PlayerControls::PlayerFail(engine::Vec3 direction, bool finalBoss) {
  engine::GameEvents::Emit("Fail", {{"byBoss", finalBoss}});
  for (const engine::Ref<engine::Rigidbody>& part : BodyParts) {
    if (part) part->SetInterpolate(true);  // the fall is drawn smoothly between physics steps
  }
  if (PlayerIndicatorSprite) PlayerIndicatorSprite->SetActive(false);

  // Everyone is told before anything moves: the fall happens in the Fail phase.
  PhaseSwitcher::Instance()->StartFailPhase(finalBoss);
  if (engine::Animator* animator = RunnerAnimator()) animator->SetEnabled(false);  // physics takes the skeleton
  if (playerForward) playerForward->Disable();
  MoveOnPath::Instance()->SetEnabled(false);
  TrailInput::Instance()->CanHaveInput = false;
  LevelManager::Instance()->FailLevel(finalBoss);

  // The catch is made: from here on the chasers' bodies pass through the fallen runner.
  const int fallen = PhysicsLayer::Instance()->FallenChar;
  auto fall = [fallen](const engine::Ref<engine::Rigidbody>& body) {
    if (body && fallen >= 0) body->gameObject().layer = fallen;
  };
  fall(Pelvis);
  for (const engine::Ref<engine::Rigidbody>& part : BodyParts) fall(part);
  for (const engine::Ref<engine::Rigidbody>& piece : PlayerClothParts) fall(piece);

  AddFailForce(Pelvis.Get(), direction, kPelvisForceFactor);
  for (const engine::Ref<engine::Rigidbody>& part : BodyParts) AddFailForce(part.Get(), direction, kBodyPartForceFactor);
  for (const engine::Ref<engine::Rigidbody>& piece : PlayerClothParts) {
    if (piece) ThrowClothing(*piece, direction);
  }
}

void PlayerControls::ThrowClothing(engine::Rigidbody& piece, engine::Vec3 direction) {
  // Detached with its world pose kept, so the piece starts where it was worn and then falls on its
  // own instead of following the body.
  piece.transform().SetParent(nullptr, true);
  if (auto* hull = piece.GetComponent<engine::MeshCollider>()) {
    hull->SetTrigger(false);  // off the body it lands on the turf
  } else {
    engine::Log::Error("PlayerControls: the clothing piece '" + piece.gameObject().name + "' has no mesh collider");
  }
  // Dynamic before the spin: a kinematic body takes no torque, and the piece would only slide off.
  piece.SetKinematic(false);
  // The throw direction serves as the torque's axis, so the piece spins about that line; a zero
  // direction gives no spin, only the lift that follows.
  piece.AddTorque(direction * kClothTorqueFactor, engine::ForceMode::Impulse);
  AddFailForce(&piece, direction, kClothForceFactor);
}
