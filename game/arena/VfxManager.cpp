/*
 * Plays particle effects on request and makes the crowd react. Rows collect in one list through
 * AddSpectator, and both reactions emit a Crowd event and end in JumpEveryRow. That walks the list
 * and hands every live row its own random curve and speed, which EnvWinAnimation then plays out
 * alone.
 */
#include "game/arena/VfxManager.h"

#include "engine/core/Transform.h"
#include "engine/platform/GameEvents.h"
#include "engine/platform/Random.h"
#include "game/audio/AudioManager.h"

void VfxManager::PlayBallCollectionVfx(engine::Vec3 pos) {
  engine::ParticleSystem* burst = ballCollectionVfx.Get();
  if (!burst) return;
  burst->transform().SetPosition(pos);
  // A second ball within the burst's life restarts it where the new ball was.
  burst->Stop();
  burst->Play();
}

void VfxManager::RestrictSpeedVFX(bool active) {
  engine::ParticleSystem* particles = speedVfx.Get();
  if (!particles) return;
  if (active) {
    particles->Play();
  } else {
    particles->Stop();
  }
}

void VfxManager::AddSpectator(EnvWinAnimation* _envSpec) {
  if (_envSpec) spectatorsAnimation.emplace_back(_envSpec);
}

void VfxManager::PlaySpectatorsExcitement() {
  // A scene without an audio manager still gets the event and the jumps.
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayOnShot(kCrowdSound);
  engine::GameEvents::Emit("Crowd", {{"reaction", "Excitement"}, {"rows", spectatorsAnimation.size()}});
  JumpEveryRow();
}

void VfxManager::PlaySpectatorsEvent() {
  engine::GameEvents::Emit("Crowd", {{"reaction", "Event"}, {"rows", spectatorsAnimation.size()}});
  JumpEveryRow();
}

void VfxManager::JumpEveryRow() {
  if (spectatorsJumpCurve.empty()) return;  // an authoring fault while rows are registered
  const int curves = static_cast<int>(spectatorsJumpCurve.size());
  for (const engine::Ref<EnvWinAnimation>& row : spectatorsAnimation) {
    EnvWinAnimation* live = row.Get();
    // Rows of a destroyed stand stay listed, so they are skipped here.
    if (!live) continue;
    const engine::FloatCurve& curve = spectatorsJumpCurve[static_cast<std::size_t>(engine::Random::Range(0, curves))];
    // With the default 2 to 5, the curve part takes between 5 and 2 seconds.
    live->StartJump(curve, engine::Random::Range(MinspecsJumpSpeed, MaxspecsJumpSpeed));
  }
}
