/*
 * Runs particles on the CPU: Simulate first ages, moves and removes the live ones, then walks the
 * emission cycle, where bursts and the steady rate both create particles through EmitOne. Play and
 * Stop switch only the emission, so a plain Stop lets live particles fly on. While enabled the
 * system is listed in the scene's RenderRegistry, whose stage calls Simulate.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

// A zero or broken duration would make the cycle loop forever within one step.
constexpr float kShortestCycleSeconds = 0.001f;

float Draw(const ParticleRange& range) { return Random::Range(range.min, range.max); }

float Sane(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

Rgba Multiply(const Rgba& a, const Rgba& b) { return Rgba{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// A unit direction within `halfAngleDegrees` of +y, uniform over the spherical cap.
Vec3 ConeDirection(float halfAngleDegrees) {
  const float maxAngle = glm::radians(std::clamp(Sane(halfAngleDegrees, 0.0f), 0.0f, 180.0f));
  // Equal steps of the cosine cover equal areas of a sphere, so the cosine is drawn rather than
  // the angle, which would crowd directions around the axis.
  const float cosTheta = Lerp(1.0f, std::cos(maxAngle), Random::Value());
  // Rounding could push the difference just below 0, and its root would be NaN.
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = glm::radians(Random::Range(0.0f, 360.0f));
  return Vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
}

}  // namespace

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  // A finished non-looping cycle leaves cycleTime_ at its end; without this reset a new Play would
  // have no cycle left to run.
  cycleTime_ = 0.0f;
  emissionDebt_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  const Vec3 offset = Random::InsideUnitSphere() * std::max(Sane(shapeRadius, 0.0f), 0.0f);
  const Vec3 direction = ConeDirection(coneAngle);
  const float speed = Sane(Draw(startSpeed), 0.0f);
  if (simulateInWorldSpace) {
    const Transform& t = transform();
    p.position = t.Position() + t.TransformDirection(offset);
    p.velocity = t.TransformDirection(direction) * speed;
  } else {
    p.position = offset;
    p.velocity = direction * speed;
  }
  // A lifetime of 0 still makes a particle; the next Simulate removes it.
  p.lifetime = Sane(Draw(startLifetime), 0.0f);
  p.startSize = p.size = std::max(Sane(Draw(startSize), 0.0f), 0.0f);
  p.startColor = startColor;
  p.color = useColorOverLifetime ? Multiply(startColor, colorOverLifetime.Evaluate(0.0f)) : startColor;
  particles_.push_back(p);
}

void ParticleSystem::EmitBurstsBetween(float from, float to) {
  for (const ParticleBurst& burst : bursts) {
    // Half-open, so a burst on the border of two steps fires once, in the later one; a burst at
    // exactly `duration` does not fire.
    if (burst.time >= from && burst.time < to) Emit(burst.count);
  }
}

void ParticleSystem::Simulate(float deltaSeconds) {
  if (!(deltaSeconds > 0.0f)) return;

  // Age and move the living first, so particles born in this step start at age 0.
  std::erase_if(particles_, [&](Particle& p) {
    p.age += deltaSeconds;
    // Leaving here keeps lifetime above 0 and `life` below 1 in the lines that follow.
    if (p.age >= p.lifetime) return true;
    p.velocity += gravity * deltaSeconds;
    p.position += p.velocity * deltaSeconds;
    const float life = p.age / p.lifetime;
    p.size = p.startSize * Lerp(1.0f, endSizeScale, life);
    p.color = useColorOverLifetime ? Multiply(p.startColor, colorOverLifetime.Evaluate(life)) : p.startColor;
    return false;
  });

  float remaining = deltaSeconds;
  const float cycle = std::max(Sane(duration, kShortestCycleSeconds), kShortestCycleSeconds);
  const float rate = std::max(Sane(emissionRate, 0.0f), 0.0f);
  // A step is cut at the cycle's end: with duration 5, cycleTime_ 4.5 and a delta of 1, a looping
  // system runs 0.5 to the end, then 0.5 from 0.
  while (playing_ && remaining > 0.0f) {
    const float step = std::min(remaining, cycle - cycleTime_);
    EmitBurstsBetween(cycleTime_, cycleTime_ + step);
    emissionDebt_ += rate * step;
    // Only whole particles are emitted and the fraction is carried: at rate 10 and steps of 0.016
    // the debt reaches 1.12 on the seventh step, giving one particle and leaving 0.12.
    const int owed = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(owed);
    Emit(owed);
    cycleTime_ += step;
    remaining -= step;
    if (cycleTime_ >= cycle) {
      if (looping) {
        cycleTime_ = 0.0f;
      } else {
        playing_ = false;
      }
    }
  }
}

void ParticleSystem::OnEnable() {
  RenderRegistry::Of(scene()).Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::FindIn(scene())) registry->Remove(*this);
  // A hidden effect is gone, not frozen: shown again it starts afresh.
  Stop(true);
}

}  // namespace engine
