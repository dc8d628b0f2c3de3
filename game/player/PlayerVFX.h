#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/math/Vec.h"
#include "engine/render/ParticleSystem.h"

/// The runner's particle effects: air particles and focused sparks streaming behind him, the
/// jump's particles and the landing smoke. Keeps its object at one world rotation, whatever way
/// the runner turns. The scene binds the operations to the runner's moves.
class PlayerVFX final : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::ParticleSystem> _airParticles;
  engine::Ref<engine::ParticleSystem> _focusedSparks;
  engine::Ref<engine::ParticleSystem> _JumpParticles;
  engine::Ref<engine::ParticleSystem> _landSmokes;
  /// The switch-off calls leave the particle objects active (after the level).
  bool PostLevel = false;

  /// On: the air particles and sparks play and the jump's particles go; off: they go.
  void PlayHookSparks(bool play);
  void PlayJumpParticles(bool play);
  void PlayLandSmokes();
  void FixRotation();

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("_airParticles", _airParticles);
    refs.Need("_focusedSparks", _focusedSparks);
    refs.Need("_JumpParticles", _JumpParticles);
    refs.Need("_landSmokes", _landSmokes);
  }

 protected:
  void Awake() override;
  /// After the path motion has turned the runner this frame.
  void LateUpdate() override { FixRotation(); }

 private:
  /// A tilt of 22.62 degrees about the world x axis, no yaw.
  engine::Quat lockedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
