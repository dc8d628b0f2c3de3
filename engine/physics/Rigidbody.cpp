#include "engine/physics/Rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

namespace engine {

using bullet::ToBt;
using bullet::ToVec3;

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Refuse(Vec3 v, const char* what, const Rigidbody& rb) {
  if (Finite(v)) return false;
  Log::Warning(std::string(what) + " on '" + rb.gameObject().name + "' must be finite; ignored");
  return true;
}

}  // namespace

void Rigidbody::OnEnable() { scene().GetSystem<PhysicsWorld>().AddBody(*this); }
void Rigidbody::OnDisable() { Leave(); }
void Rigidbody::OnDestroy() { Leave(); }
Rigidbody::~Rigidbody() { Leave(); }

void Rigidbody::Leave() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::SetMass(float kilograms) {
  mass = kilograms;
  if (world_) world_->Prepare(*this);
}

void Rigidbody::SetDrag(float perSecond) { drag = perSecond; }
void Rigidbody::SetAngularDrag(float perSecond) { angularDrag = perSecond; }

void Rigidbody::SetUseGravity(bool use) {
  useGravity = use;
  if (world_) world_->Prepare(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (world_) world_->Prepare(*this);
}

void Rigidbody::SetInterpolate(bool on) { interpolate = on; }

Vec3 Rigidbody::Velocity() const {
  if (!world_) return velocity_;
  world_->Prepare(const_cast<Rigidbody&>(*this));
  return ToVec3(record_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 metresPerSecond) {
  if (Refuse(metresPerSecond, "velocity", *this)) return;
  if (!world_) {
    velocity_ = metresPerSecond;
    return;
  }
  world_->Prepare(*this);
  if (record_->kinematic) return;
  record_->body->setLinearVelocity(ToBt(metresPerSecond));
  record_->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  if (!world_) return angularVelocity_;
  world_->Prepare(const_cast<Rigidbody&>(*this));
  return ToVec3(record_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
  if (Refuse(radiansPerSecond, "angular velocity", *this)) return;
  if (!world_) {
    angularVelocity_ = radiansPerSecond;
    return;
  }
  world_->Prepare(*this);
  if (record_->kinematic) return;
  record_->body->setAngularVelocity(bullet::LimitLength(ToBt(radiansPerSecond), maxAngularVelocity));
  record_->body->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (Refuse(force, "force", *this)) return;
  const float dt = Clock::kFixedDeltaSeconds;
  if (!world_) {
    // Outside a world the push is kept as the impulse it would give over one step.
    switch (mode) {
      case ForceMode::Force: pendingImpulse_ += force * dt; break;
      case ForceMode::Acceleration: velocity_ += force * dt; break;
      case ForceMode::Impulse: pendingImpulse_ += force; break;
      case ForceMode::VelocityChange: velocity_ += force; break;
    }
    return;
  }
  world_->Prepare(*this);
  if (record_->kinematic) return;
  btRigidBody& body = *record_->body;
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * record_->mass)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + ToBt(force)); break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (Refuse(torque, "torque", *this)) return;
  const float dt = Clock::kFixedDeltaSeconds;
  if (!world_) {
    switch (mode) {
      case ForceMode::Force: pendingTorqueImpulse_ += torque * dt; break;
      case ForceMode::Acceleration: angularVelocity_ += torque * dt; break;
      case ForceMode::Impulse: pendingTorqueImpulse_ += torque; break;
      case ForceMode::VelocityChange: angularVelocity_ += torque; break;
    }
    return;
  }
  world_->Prepare(*this);
  if (record_->kinematic) return;
  btRigidBody& body = *record_->body;
  switch (mode) {
    case ForceMode::Force: body.applyTorque(ToBt(torque)); break;
    // An angular acceleration whatever the inertia is an angular velocity change per step.
    case ForceMode::Acceleration: body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque * dt)); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque)); break;
  }
  body.setAngularVelocity(bullet::LimitLength(body.getAngularVelocity(), maxAngularVelocity));
  body.activate(true);
}

bool Rigidbody::IsSleeping() const {
  if (!world_) return false;
  world_->Prepare(const_cast<Rigidbody&>(*this));
  return !record_->kinematic && !record_->body->isActive();
}

void Rigidbody::WakeUp() {
  if (!world_) return;
  world_->Prepare(*this);
  record_->body->activate(true);
}

}  // namespace engine
