/*
 * Lets game code set and push a body whether or not it is in a physics world. While registered,
 * velocities and forces go to the Bullet body, which Prepare has the registry bring up to date
 * first; without a registry they gather in carried_. Plain settings are stored in fields and reach
 * Bullet at once only if the body is already built. Reading never causes a build.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

namespace engine {

using bullet::ToBt;
using bullet::ToVec3;

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returns true when the value was refused, so callers return at once. One NaN or infinite
// component rejects the whole vector.
bool Refuse(Vec3 v, const char* what, const Rigidbody& rb) {
  if (Finite(v)) return false;
  Log::Warning(std::string(what) + " on '" + rb.gameObject().name + "' must be finite; ignored");
  return true;
}

}  // namespace

void Rigidbody::OnEnable() { scene().GetSystem<PhysicsWorld>().Registry().AddBody(*this); }
void Rigidbody::OnDisable() { Leave(); }
void Rigidbody::OnDestroy() { Leave(); }
Rigidbody::~Rigidbody() { Leave(); }

// Reached from disabling, destruction and the destructor, so it has to accept a component with no
// registry to leave.
void Rigidbody::Leave() {
  if (link_.registry) link_.registry->RemoveBody(*this);
}

// False means there is no registry and the caller must use carried_. After true, callers use
// link_.record and its body without a null check, so the registry's Prepare must leave both in
// place.
bool Rigidbody::Prepare() {
  if (!link_.registry) return false;
  link_.registry->Prepare(*this);
  return true;
}

// Null also for a registered body still waiting to be built; unlike Prepare, this doesn't build
// it.
const BodyRecord* Rigidbody::Built() const { return link_.record && link_.record->body ? link_.record : nullptr; }

// A body not built yet takes its settings when it is built (at the next step or query), so a
// scene that sets up thousands of bodies builds each once, with its final kind, instead of
// building it and then taking it out of Bullet and back in to change its kind.
void Rigidbody::ApplySettingsIfBuilt() {
  if (Built()) Prepare();
}

void Rigidbody::SetMass(float kilograms) {
  mass = kilograms;
  ApplySettingsIfBuilt();
}

// Only the field changes: the fixed step applies drag itself with Bullet's damping off, so no
// rebuild is needed.
void Rigidbody::SetDrag(float perSecond) { drag = perSecond; }
void Rigidbody::SetAngularDrag(float perSecond) { angularDrag = perSecond; }

void Rigidbody::SetUseGravity(bool use) {
  useGravity = use;
  ApplySettingsIfBuilt();
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  ApplySettingsIfBuilt();
}

void Rigidbody::SetInterpolate(bool on) { interpolate = on; }

// A registered body that isn't built yet still reports its carried velocity.
Vec3 Rigidbody::Velocity() const {
  const BodyRecord* built = Built();
  return built ? ToVec3(built->body->getLinearVelocity()) : carried_.velocity;
}

void Rigidbody::SetVelocity(Vec3 metresPerSecond) {
  if (Refuse(metresPerSecond, "velocity", *this)) return;
  if (!Prepare()) {
    carried_.velocity = metresPerSecond;
    return;
  }
  // Kinematic bodies follow their transforms, so the request is dropped without a warning. The
  // test reads the record, which describes the body as built.
  if (link_.record->kinematic) return;
  link_.record->body->setLinearVelocity(ToBt(metresPerSecond));
  // Setting a velocity doesn't wake a Bullet body, and a sleeping one would not move.
  link_.record->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  const BodyRecord* built = Built();
  return built ? ToVec3(built->body->getAngularVelocity()) : carried_.angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
  if (Refuse(radiansPerSecond, "angular velocity", *this)) return;
  if (!Prepare()) {
    carried_.angularVelocity = radiansPerSecond;
    return;
  }
  if (link_.record->kinematic) return;
  // The limit applies on the way into Bullet; the carried value above is stored as given.
  link_.record->body->setAngularVelocity(bullet::LimitLength(ToBt(radiansPerSecond), maxAngularVelocity));
  link_.record->body->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (Refuse(force, "force", *this)) return;
  const float dt = Clock::kFixedDeltaSeconds;
  if (!Prepare()) {
    // Outside a world the push is kept as the impulse it would give over one step.
    switch (mode) {
      // Force and Impulse depend on mass, so they wait as an impulse; the other two modes don't
      // and go straight into the velocity. With a step of 0.02 s, a force of 100 is kept as an
      // impulse of 2.
      case ForceMode::Force: carried_.pendingImpulse += force * dt; break;
      case ForceMode::Acceleration: carried_.velocity += force * dt; break;
      case ForceMode::Impulse: carried_.pendingImpulse += force; break;
      case ForceMode::VelocityChange: carried_.velocity += force; break;
    }
    return;
  }
  if (link_.record->kinematic) return;
  btRigidBody& body = *link_.record->body;
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
    // Bullet divides force by mass, so multiplying first cancels it: an acceleration of 3 on a
    // mass of 4 becomes a force of 12.
    case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * link_.record->mass)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + ToBt(force)); break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (Refuse(torque, "torque", *this)) return;
  const float dt = Clock::kFixedDeltaSeconds;
  if (!Prepare()) {
    switch (mode) {
      case ForceMode::Force: carried_.pendingTorqueImpulse += torque * dt; break;
      case ForceMode::Acceleration: carried_.angularVelocity += torque * dt; break;
      case ForceMode::Impulse: carried_.pendingTorqueImpulse += torque; break;
      case ForceMode::VelocityChange: carried_.angularVelocity += torque; break;
    }
    return;
  }
  if (link_.record->kinematic) return;
  btRigidBody& body = *link_.record->body;
  switch (mode) {
    case ForceMode::Force: body.applyTorque(ToBt(torque)); break;
    // An angular acceleration whatever the inertia is an angular velocity change per step.
    case ForceMode::Acceleration: body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque * dt)); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque)); break;
  }
  // Covers the modes that change the angular velocity at once. ForceMode::Force has only added to
  // Bullet's torque total, which acts in the next step, so this doesn't limit its effect.
  body.setAngularVelocity(bullet::LimitLength(body.getAngularVelocity(), maxAngularVelocity));
  body.activate(true);
}

// False for kinematic bodies and for those not built yet, as well as for bodies in motion.
bool Rigidbody::IsSleeping() const {
  const BodyRecord* built = Built();
  return built && !built->kinematic && !built->body->isActive();
}

void Rigidbody::WakeUp() {
  // Builds a waiting body first; outside a world there is nothing to wake.
  if (Prepare()) link_.record->body->activate(true);
}

}  // namespace engine
