/*
 * Turns effects on by activating their objects and then playing them, and off by deactivating the
 * objects; an unset reference is skipped. Once PostLevel is set, the off calls do nothing.
 */
#include "game/player/PlayerVFX.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"

namespace {

void SetActive(const engine::Ref<engine::ParticleSystem>& system, bool active) {
  if (system) system->gameObject().SetActive(active);
}

void Play(const engine::Ref<engine::ParticleSystem>& system) {
  if (system) system->Play();
}

}  // namespace

// The quaternion is given as w, x, y, z. Its half angle is atan(0.2 / 1) = 11.31 degrees;
// normalizing makes it a pure rotation.
void PlayerVFX::Awake() { lockedRotation = glm::normalize(engine::Quat(1.0f, 0.2f, 0.0f, 0.0f)); }

void PlayerVFX::PlayHookSparks(bool play) {
  if (play) {
    SetActive(_JumpParticles, false);
    SetActive(_airParticles, true);
    SetActive(_focusedSparks, true);
    Play(_airParticles);
    Play(_focusedSparks);
  } else if (!PostLevel) {
    SetActive(_airParticles, false);
    SetActive(_focusedSparks, false);
  }
}

void PlayerVFX::PlayJumpParticles(bool play) {
  if (play) {
    SetActive(_JumpParticles, true);
    Play(_JumpParticles);
  } else if (!PostLevel) {
    SetActive(_JumpParticles, false);
  }
}

void PlayerVFX::PlayLandSmokes() { Play(_landSmokes); }

void PlayerVFX::FixRotation() { transform().SetRotation(lockedRotation); }
