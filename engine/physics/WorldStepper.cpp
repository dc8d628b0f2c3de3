/*
 * Moves the physics world on by one fixed step and keeps the state that spans steps. Advance
 * brings the scene into the registry's records, steps Bullet while gathering contacts, then
 * adjusts velocities and sleep settings before poses go back. Contacts wait in the tracker for
 * DeliverContacts, and Tween measures its blend from the simulated time Advance has reached.
 */
#include "engine/physics/WorldStepper.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletContext.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SceneMirror.h"
#include "engine/physics/Substeps.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {

float SafeDrag(float drag) { return std::isfinite(drag) && drag > 0.0f ? drag : 0.0f; }

// Bullet's own delay before a still body sleeps (its global gDeactivationTime, left alone).
constexpr float kEngineSleepDelay = 2.0f;
constexpr float kShortestSleepDelay = 0.02f;

// A value out of range falls back to Bullet's delay instead of the nearest limit: 0.01 gives 2
// seconds, not 0.02.
float SafeSleepDelay(float seconds) {
  return std::isfinite(seconds) && seconds >= kShortestSleepDelay && seconds <= kEngineSleepDelay ? seconds : kEngineSleepDelay;
}

constexpr float kWorldSleepTurnSpeed = 0.1f;  // radians per second, as bodies are built with
constexpr float kFastestSleepTurnSpeed = 10.0f;

float SafeSleepTurnSpeed(float radiansPerSecond) {
  return std::isfinite(radiansPerSecond) && radiansPerSecond >= 0.0f && radiansPerSecond <= kFastestSleepTurnSpeed
             ? radiansPerSecond
             : kWorldSleepTurnSpeed;
}

}  // namespace

WorldStepper::WorldStepper(PhysicsRegistry& registry, SceneMirror& mirror, BulletContext& bullet)
    : registry_(registry), mirror_(mirror), bullet_(bullet) {}

bool WorldStepper::Advance(float dt, int maxSubsteps) {
  // The negated comparison also turns away NaN; infinity needs the second test.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return false;
  mirror_.ReadScene();
  registry_.Flush();
  registry_.SortBodies();
  mirror_.PushPoses(false);
  for (const auto& record : registry_.Bodies()) {
    // Taken before Bullet runs, because stepping changes the velocity.
    record->velocityBefore = record->body ? record->body->getLinearVelocity() : btVector3(0, 0, 0);
  }
  lastSubsteps_ = SubstepsFor(registry_.Joints(), registry_.Bodies(), dt, maxSubsteps);
  StepInParts(bullet_.world, registry_.Bodies(), dt, lastSubsteps_, [this] { contacts_.Collect(bullet_.dispatcher); }, substepScratch_);
  // Drag acts once over the whole step, however many substeps were run, and before the write-back.
  ApplyDrag(dt);
  ApplyRestSettings();
  mirror_.WriteBack();
  ++stepCount_;
  simulatedTime_ += dt;
  return true;
}

void WorldStepper::DeliverContacts() {
  contacts_.Deliver([this](std::uint32_t serial) { return registry_.FindCollider(serial); });
}

void WorldStepper::ApplyDrag(float dt) {
  for (const auto& record : registry_.Bodies()) {
    if (!record->inWorld || record->kinematic || !record->body->isActive()) continue;
    btRigidBody& body = *record->body;
    const Rigidbody& rb = *record->rigidbody;
    // Dividing keeps the factor above zero, so strong drag slows a body but cannot reverse it:
    // drag 100 over 0.02 s gives 1/3, where 1 - drag * dt would give -1.
    const float linear = 1.0f / (1.0f + SafeDrag(rb.drag) * dt);
    const float angular = 1.0f / (1.0f + SafeDrag(rb.angularDrag) * dt);
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(bullet::LimitLength(body.getAngularVelocity() * angular, rb.maxAngularVelocity));
  }
}

void WorldStepper::ApplyRestSettings() {
  for (const auto& record : registry_.Bodies()) {
    if (!record->inWorld || record->kinematic || !record->body->isActive()) continue;
    btRigidBody& body = *record->body;
    const Rigidbody& rb = *record->rigidbody;
    const float rolling = SafeDrag(rb.rollingFriction);
    body.setRollingFriction(rolling);
    body.setSpinningFriction(rolling);
    // Bullet sets both thresholds in one call, so the linear one is passed back unchanged.
    body.setSleepingThresholds(body.getLinearSleepingThreshold(), SafeSleepTurnSpeed(rb.sleepTurnSpeed));
    // Bullet counts how long each body has stayed under its sleeping speeds and puts a group to
    // sleep once every member asks to; asking early shortens the wait for this body alone.
    if (body.getActivationState() == ACTIVE_TAG && body.getDeactivationTime() > SafeSleepDelay(rb.sleepDelay)) {
      // Only ACTIVE_TAG gets here, so a body with deactivation disabled keeps that state.
      body.setActivationState(WANTS_DEACTIVATION);
    }
  }
}

void WorldStepper::Tween(double time) {
  // Zero at the end of the last step and 0.5 half a fixed step later, so shown poses trail the
  // simulation. Subtracting as doubles keeps the small difference exact enough late in a long run.
  const double fraction = (time - simulatedTime_) / static_cast<double>(Clock::kFixedDeltaSeconds);
  mirror_.Interpolate(static_cast<float>(std::clamp(fraction, 0.0, 1.0)));
}

}  // namespace engine
