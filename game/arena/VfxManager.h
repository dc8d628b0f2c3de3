#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/math/FloatCurve.h"
#include "engine/math/Vec.h"
#include "engine/render/ParticleSystem.h"
#include "game/arena/EnvWinAnimation.h"
#include "game/core/Singleton.h"

/// The scene's few effects: the burst where a ball is collected, the particles of a speed-up and
/// the crowd's reactions. Every spectator row of every stand registers here when its stand is
/// made; a reaction makes each row jump once along a curve picked at random at a random speed,
/// so the stands bob out of step. The excitement reaction (the runner's jumps and dodges) also
/// plays the "Crowd" cheer; the event reaction (touchdown, failure) is silent.
class VfxManager final : public VarnelUtility::Singleton<VfxManager> {
 public:
  /// The cheer of the excitement reaction, played as a one-shot.
  static constexpr const char* kCrowdSound = "Crowd";

  // Authored
  /// The burst played where a ball is collected.
  engine::Ref<engine::ParticleSystem> ballCollectionVfx;
  /// Height curves a row can jump along, over curve time 0 to 10; each starts and ends at the
  /// rows' rest height. At least one while rows are registered.
  std::vector<engine::FloatCurve> spectatorsJumpCurve;
  /// The particles shown while a speed-up lasts.
  engine::Ref<engine::ParticleSystem> speedVfx;
  /// Jump speeds, in curve time per game second: a jump lasts 10 / speed seconds.
  float MaxspecsJumpSpeed = 5.0f;
  float MinspecsJumpSpeed = 2.0f;

  /// Moves the collection burst to `pos` (world) and plays it.
  void PlayBallCollectionVfx(engine::Vec3 pos);
  /// Plays the speed particles while `active`, stops them otherwise.
  void RestrictSpeedVFX(bool active);
  /// Takes a spectator row into the crowd.
  void AddSpectator(EnvWinAnimation* _envSpec);
  /// The cheer, then every row jumps: for the runner's jumps and dodges.
  void PlaySpectatorsExcitement();
  /// Every row jumps, without sound: at the touchdown and on failure.
  void PlaySpectatorsEvent();

  /// The registered rows, in registration order (rows of a destroyed stand read null).
  const std::vector<engine::Ref<EnvWinAnimation>>& Spectators() const { return spectatorsAnimation; }

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("ballCollectionVfx", ballCollectionVfx);
    refs.Need("speedVfx", speedVfx);
  }

 private:
  void JumpEveryRow();

  std::vector<engine::Ref<EnvWinAnimation>> spectatorsAnimation;
};
