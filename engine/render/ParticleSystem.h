#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"
#include "engine/math/ColorGradient.h"
#include "engine/math/Rgba.h"

// Renderer: for every ParticleSystem in RenderRegistry::ParticleSystems(), draw each of
// Particles() as a camera-facing quad of `size` world units (its edge), centred on its position
// (world space when SimulatesInWorldSpace(), else the object's local space: multiply by
// LocalToWorldMatrix()), unlit, alpha-blended `color`, as a soft round blob. Draw after opaque
// meshes. Particles are simulated on the CPU by RenderRegistry in the particles stage (game time).

namespace engine {

class Clock;

/// A value drawn uniformly between min and max (both ends included) for each new particle.
struct ParticleRange {
  float min = 0.0f;
  float max = 0.0f;
  constexpr ParticleRange() = default;
  constexpr ParticleRange(float value) : min(value), max(value) {}  // NOLINT: a constant is a range
  constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

/// A number of particles emitted at once, `time` game seconds into each cycle of `duration`.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
};

/// One live particle as the renderer draws it.
struct Particle {
  Vec3 position{0.0f};  // world or local, see ParticleSystem::SimulatesInWorldSpace
  Vec3 velocity{0.0f};  // units per game second
  float age = 0.0f;     // game seconds since birth
  float lifetime = 1.0f;
  float startSize = 1.0f;
  float size = 1.0f;    // current edge length, world units
  Rgba startColor;
  Rgba color;           // current colour
};

/// Simple CPU particles: sparks, smoke, bursts. Uses the engine Random generator, so a seeded
/// run repeats. Emits along the object's +y within a cone, from a sphere of `shapeRadius`.
class ParticleSystem final : public Component {
 public:
  // Authored
  /// Cycle length in game seconds; a non-looping system stops emitting after one cycle.
  float duration = 5.0f;
  bool looping = true;
  /// Play when enabled (each time the object becomes active).
  bool playOnAwake = true;
  /// Particles per game second while playing.
  float emissionRate = 10.0f;
  /// Emitted at their times in each cycle.
  std::vector<ParticleBurst> bursts;
  /// Game seconds each particle lives.
  ParticleRange startLifetime{1.0f};
  /// Units per second along the emission direction.
  ParticleRange startSpeed{5.0f};
  /// Edge length in world units.
  ParticleRange startSize{0.2f};
  /// Size at death as a multiple of the start size, reached linearly.
  float endSizeScale = 1.0f;
  Rgba startColor{1.0f, 1.0f, 1.0f, 1.0f};
  /// When set, a particle's colour is startColor times colorOverLifetime at age / lifetime.
  bool useColorOverLifetime = false;
  ColorGradient colorOverLifetime;
  /// Acceleration in units per second squared (e.g. (0, -9.81, 0)).
  Vec3 gravity{0.0f};
  /// Half-angle of the emission cone around the object's +y, degrees (180: every direction).
  float coneAngle = 25.0f;
  /// Particles start at a random point in a sphere of this radius around the object.
  float shapeRadius = 0.0f;
  /// Particles stay where they were born when the object moves (true) or move with it (false;
  /// positions, velocities and gravity are then in the object's local space).
  bool simulateInWorldSpace = true;
  /// No more live particles than this; emission beyond it is dropped.
  int maxParticles = 1000;

  /// Starts (or, after Stop, restarts) a cycle. Does nothing while already playing.
  void Play();
  /// Stops emitting; live particles finish their lives unless `clear` is set.
  void Stop(bool clear = false);
  /// Kills every live particle; playing goes on.
  void Clear();
  /// Emits `count` particles at once, playing or not.
  void Emit(int count);
  /// Emitting: between Play and Stop, and within its one cycle for a non-looping system.
  bool IsPlaying() const { return playing_; }
  /// Playing or still holding live particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  bool SimulatesInWorldSpace() const { return simulateInWorldSpace; }
  /// Game seconds into the current cycle.
  float CycleTime() const { return cycleTime_; }

  /// Advances the system by `deltaSeconds` of game time: ages, moves and kills particles, then
  /// emits. RenderRegistry calls this each frame; tests may call it directly.
  void Simulate(float deltaSeconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  RenderSlot renderSlot_;
  void EmitOne();
  void EmitBurstsBetween(float from, float to);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;
  float emissionDebt_ = 0.0f;  // fractional particles owed by emissionRate
};

}  // namespace engine
