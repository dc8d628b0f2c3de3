/*
 * Sorts the body collider's contacts by layer and tag and turns each into its game result. A
 * collision with the chasers' layer ends in PlayerControls::PlayerFail with a push direction. A
 * trigger tagged as touchdown goes to LevelManager, and one tagged as a ball grows the carried
 * ball and raises the count. The fail and touchdown flags are set before anything else is told, so
 * repeated contacts stop at them.
 */
#include "game/player/PlayerCollisions.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/platform/GameEvents.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Log.h"
#include "game/arena/VfxManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PhysicsLayer.h"
#include "game/finalhit/BallScaler.h"
#include "game/player/PlayerControls.h"

namespace {

/// `v` scaled to length 1; a vector too short to have a direction gives zero, which leaves
/// only the lift of the throw.
engine::Vec3 Normalized(engine::Vec3 v) {
  const float length = glm::length(v);
  // The threshold keeps a zero or nearly zero length out of the division.
  return length > 1e-5f ? v / length : engine::Vec3(0.0f);
}

void StopRunSounds() {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->Stop("FootSteps");
    audio->Stop("Ambient");
  }
}

void PlaySound(const char* name) {
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(name);
}

}  // namespace

void PlayerCollisions::Awake() {
  controls = GetComponentInParent<PlayerControls>();
  if (!controls) engine::Log::Error("PlayerCollisions: no PlayerControls at or above '" + gameObject().name + "'");
  engine::Haptics::SetEnabled(true);
}

void PlayerCollisions::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject || collision.gameObject->layer != PhysicsLayer::Instance()->AiChar) return;
  // Several colliders or chasers can touch in quick succession; the first contact decides the
  // throw and the later ones are dropped.
  if (playerFailed) return;
  playerFailed = true;
  StopRunSounds();
  PlaySound("Lose");

  const engine::Vec3 own = transform().Position();
  // A collision without contact points falls back on the chaser's position, which still gives a
  // direction to throw away from.
  const engine::Vec3 contact =
      collision.contacts.empty() ? collision.gameObject->transform().Position() : collision.contacts.front().point;
  // With the runner at (0, 0, 0) and the contact at (0, 0, 2), the normalized vector is (0, 0, 1)
  // and the throw goes along (0, 0, -1).
  const engine::Vec3 direction = -Normalized(contact - own);  // away from the chaser
  if (controls) controls->PlayerFail(direction, false);
  engine::Haptics::Pulse();
}

void PlayerCollisions::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (object.tag == Win_TRIGGER && !enteredTouchDown) EnterTouchDown();
  // A ball already taken this step (a second collider of it) gives nothing more.
  if (object.tag == CALLECTABLE && object.ActiveInHierarchy()) CollectBall(object);
}

void PlayerCollisions::EnterTouchDown() {
  enteredTouchDown = true;
  engine::GameEvents::Emit("Touchdown");
  StopRunSounds();
  PlaySound("Win");
  LevelManager::Instance()->InitFinalHit();
}

void PlayerCollisions::CollectBall(engine::GameObject& ball) {
  BallScaler* scaler = BallScaler::Existing();
  if (scaler) scaler->ScaleUp();
  ball.SetActive(false);
  // The effect plays at the carried ball; without a scaler or a ball it falls back to this
  // object's position.
  const engine::Transform* carried = scaler ? scaler->playerBall.Get() : nullptr;
  VfxManager::Instance()->PlayBallCollectionVfx(carried ? carried->Position() : transform().Position());
  // Counted before the event is sent, so the first ball reports 1.
  ++ballsCollected;
  engine::GameEvents::Emit("BallCollected", {{"count", ballsCollected}});
  engine::Haptics::Pulse();
}
