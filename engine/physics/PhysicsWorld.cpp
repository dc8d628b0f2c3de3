#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BodyShape.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/JointConstraint.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Substeps.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

namespace engine {

using bullet::ToBt;
using bullet::ToQuat;
using bullet::ToVec3;

namespace {

// Our objects' collision group and mask. Bullet's own defaults put kinematic and static objects
// in a group that never pairs with itself; with one group of ours and the filter below deciding,
// triggers see animated bodies and kinematic bodies see each other.
constexpr int kGroup = 64;

// Below these speeds (m/s, rad/s) for two seconds a body may sleep. Bullet's defaults (0.8, 1.0)
// would freeze a ragdoll still sliding slowly over the tiles.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// A ray "without limit" ends this far past the farthest bounds of the world (world units).
constexpr float kUnboundedRayMargin = 1.0f;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const WorldPose& p) {
  return Finite(p.position) && Finite(p.scale) && std::isfinite(p.rotation.w) && std::isfinite(p.rotation.x) &&
         std::isfinite(p.rotation.y) && std::isfinite(p.rotation.z);
}
bool Finite(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return std::isfinite(t.getOrigin().x()) && std::isfinite(t.getOrigin().y()) && std::isfinite(t.getOrigin().z()) &&
         std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

float SafeMass(float mass) { return std::isfinite(mass) && mass > 1e-7f ? mass : 1e-7f; }
float SafeDrag(float drag) { return std::isfinite(drag) && drag > 0.0f ? drag : 0.0f; }

/// The Bullet pose of a collider with an object of its own: its object's pose moved by `center`.
btTransform ColliderPose(const ColliderRecord& record) {
  const WorldPose& p = record.pose;
  const Vec3 offset = Rotate(p.rotation, record.collider->center * p.scale);
  return ToBt(p.position + offset, p.rotation);
}

}  // namespace

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
};

// ---------------------------------------------------------------------------------------------
// Life

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), bullet_(std::make_unique<Bullet>()) {
  layerMatrix_.fill(~0u);
  btDiscreteDynamicsWorld& world = bullet_->world;
  world.setGravity(ToBt(gravity_));
  // Static colliders sleep; we update their bounds ourselves when they move.
  world.setForceUpdateAllAabbs(false);
  bullet_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bullet_->filter);
  InstallChildPairFilter();
  simulatedTime_ = scene.runtime().clock.Time();
  AdoptOrphans(scene);
}

PhysicsWorld::~PhysicsWorld() {
  btDiscreteDynamicsWorld& world = bullet_->world;
  for (auto& joint : joints_) {
    if (joint->constraint) world.removeConstraint(joint->constraint.get());
    joint->joint->world_ = nullptr;
    joint->joint->record_ = nullptr;
  }
  for (auto& body : bodies_) {
    RemoveFromBullet(*body);
    body->rigidbody->world_ = nullptr;
    body->rigidbody->record_ = nullptr;
  }
  for (auto& collider : colliders_) {
    if (collider->object && collider->object->getBroadphaseHandle()) world.removeCollisionObject(collider->object.get());
    collider->collider->world_ = nullptr;
    collider->collider->record_ = nullptr;
  }
}

void PhysicsWorld::AdoptOrphans(Scene& scene) {
  // Objects that survived a reload keep their components live: they move over to this world
  // (their old one may still exist while the new scene is built).
  const std::vector<Component*>& components = scene.ComponentsInOrder();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i];
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && rb->world_ != this) {
      if (rb->world_) rb->world_->RemoveBody(*rb);
      AddBody(*rb);
    } else if (auto* col = dynamic_cast<Collider*>(c); col && col->world_ != this) {
      if (col->world_) col->world_->RemoveCollider(*col);
      AddCollider(*col);
    } else if (auto* joint = dynamic_cast<CharacterJoint*>(c); joint && joint->world_ != this) {
      if (joint->world_) joint->world_->RemoveJoint(*joint);
      AddJoint(*joint);
    }
  }
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() { return bullet_->world; }

btRigidBody* PhysicsWorld::BulletBodyOf(const Rigidbody& rigidbody) {
  Flush();
  return rigidbody.world_ == this && rigidbody.record_ ? rigidbody.record_->body.get() : nullptr;
}

btCollisionObject* PhysicsWorld::BulletObjectOf(const Collider& collider) {
  Flush();
  return collider.world_ == this && collider.record_ ? collider.record_->object.get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Settings

void PhysicsWorld::SetGravity(Vec3 gravity) {
  if (!Finite(gravity)) {
    Log::Warning("physics gravity must be finite; kept as it was");
    return;
  }
  gravity_ = gravity;
  bullet_->world.setGravity(ToBt(gravity));
  for (auto& body : bodies_) {
    if (!body->body || body->kinematic) continue;
    body->body->setGravity(body->useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    body->body->activate(true);
  }
}

int PhysicsWorld::SafeLayer(int layer) { return layer >= 0 && layer < Scene::kLayerCount ? layer : 0; }

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA >= Scene::kLayerCount || layerB < 0 || layerB >= Scene::kLayerCount) {
    Log::Warning("layers must be 0..31 in the collision matrix; " + std::to_string(layerA) + ", " +
                 std::to_string(layerB) + " ignored");
    return;
  }
  auto set = [collide](std::uint32_t& row, int bit) {
    if (collide) row |= 1u << bit;
    else row &= ~(1u << bit);
  };
  set(layerMatrix_[static_cast<std::size_t>(layerA)], layerB);
  set(layerMatrix_[static_cast<std::size_t>(layerB)], layerA);
  filtersDirty_ = true;
  structureDirty_ = true;
}

void PhysicsWorld::SetMaxSubsteps(int substeps) {
  if (substeps < 1 || substeps > kSubstepCap) {
    Log::Warning("physics substeps must be 1.." + std::to_string(kSubstepCap) + "; kept " + std::to_string(maxSubsteps_));
    return;
  }
  maxSubsteps_ = substeps;
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= Scene::kLayerCount || layerB < 0 || layerB >= Scene::kLayerCount) return false;
  return (layerMatrix_[static_cast<std::size_t>(layerA)] & (1u << layerB)) != 0;
}

std::uint32_t PhysicsWorld::CollidesWith(std::uint32_t layerBits) const {
  std::uint32_t result = 0;
  for (int layer = 0; layer < Scene::kLayerCount; ++layer) {
    if (layerBits & (1u << layer)) result |= layerMatrix_[static_cast<std::size_t>(layer)];
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
  if (rigidbody.world_ == this) return;
  auto record = std::make_unique<BodyRecord>();
  record->rigidbody = &rigidbody;
  record->serial = nextSerial_++;
  record->filter.body = record.get();
  rigidbody.world_ = this;
  rigidbody.record_ = record.get();
  bodies_.push_back(std::move(record));
  structureDirty_ = true;
  resolveAll_ = true;  // colliders below it may belong to it now
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
  BodyRecord* record = rigidbody.record_;
  if (rigidbody.world_ != this || !record) return;
  DropJointsOf(*record);
  if (record->body) {
    // A body that comes back carries on with the motion it had.
    rigidbody.velocity_ = ToVec3(record->body->getLinearVelocity());
    rigidbody.angularVelocity_ = ToVec3(record->body->getAngularVelocity());
  }
  RemoveFromBullet(*record);
  for (auto& collider : colliders_) {
    if (collider->body != record) continue;
    Detach(*collider);
    collider->dirty = true;
  }
  if (record->ownShape) retiredShapes_.push_back(std::move(record->ownShape));
  rigidbody.world_ = nullptr;
  rigidbody.record_ = nullptr;
  std::erase_if(bodies_, [record](const std::unique_ptr<BodyRecord>& b) { return b.get() == record; });
  structureDirty_ = true;
  resolveAll_ = true;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.world_ == this) return;
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->serial = nextSerial_++;
  if (bySerial_.size() <= record->serial) bySerial_.resize(record->serial + 1, nullptr);
  bySerial_[record->serial] = record.get();
  collider.world_ = this;
  collider.record_ = record.get();
  colliders_.push_back(std::move(record));
  structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  ColliderRecord* record = collider.record_;
  if (collider.world_ != this || !record) return;
  Detach(*record);
  if (record->shape) retiredShapes_.push_back(std::move(record->shape));
  bySerial_[record->serial] = nullptr;
  collider.world_ = nullptr;
  collider.record_ = nullptr;
  std::erase_if(colliders_, [record](const std::unique_ptr<ColliderRecord>& c) { return c.get() == record; });
  structureDirty_ = true;
}

void PhysicsWorld::AddJoint(CharacterJoint& joint) {
  if (joint.world_ == this) return;
  auto record = std::make_unique<JointRecord>();
  record->joint = &joint;
  joint.world_ = this;
  joint.record_ = record.get();
  joints_.push_back(std::move(record));
  structureDirty_ = true;
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
  JointRecord* record = joint.record_;
  if (joint.world_ != this || !record) return;
  if (record->constraint) bullet_->world.removeConstraint(record->constraint.get());
  joint.world_ = nullptr;
  joint.record_ = nullptr;
  std::erase_if(joints_, [record](const std::unique_ptr<JointRecord>& j) { return j.get() == record; });
}

ColliderRecord* PhysicsWorld::FindCollider(std::uint32_t serial) const {
  return serial < bySerial_.size() ? bySerial_[serial] : nullptr;
}

BodyRecord* PhysicsWorld::FindBodyFor(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
    for (const auto& component : t->gameObject().Components()) {
      const auto* rb = dynamic_cast<const Rigidbody*>(component.get());
      if (rb && rb->world_ == this && rb->record_) return rb->record_;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Run-time changes

void PhysicsWorld::Flush() {
  if (structureDirty_) RebuildStructure();
}

void PhysicsWorld::Prepare(Rigidbody& rigidbody) {
  Flush();
  if (BodyRecord* record = rigidbody.record_) ApplyBodySettings(*record);
}

void PhysicsWorld::MarkColliderDirty(Collider& collider) {
  if (!collider.record_) return;
  collider.record_->dirty = true;
  structureDirty_ = true;
}

void PhysicsWorld::ApplyBodySettings(BodyRecord& record) {
  if (!record.body) return;
  Rigidbody& rb = *record.rigidbody;
  const bool kinematic = rb.isKinematic;
  const float mass = SafeMass(rb.mass);
  const bool useGravity = rb.useGravity;
  if (kinematic == record.kinematic && mass == record.mass && useGravity == record.useGravity && record.inWorld) return;

  btRigidBody& body = *record.body;
  const bool switching = kinematic != record.kinematic || !record.inWorld;
  // Bullet sorts bodies into static, kinematic and dynamic when they are added, so a change of
  // kind goes out of the world and back in, where the transform shows the body now.
  if (switching) {
    RemoveFromBullet(record);
    record.pose = ReadWorldPose(rb.transform());
  }
  if (kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    if (record.parts.empty()) {
      inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's: a body of triggers only
    } else {
      body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    record.localInertia = inertia;
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    if (switching && record.kinematic) {
      // Turning dynamic: start where the transform shows the body, at rest.
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      record.written = record.pose;
      record.hasWritten = true;
      record.hasSteps = false;
    }
  }
  record.kinematic = kinematic;
  record.mass = mass;
  record.useGravity = useGravity;
  if (switching) AddToBullet(record);
  body.activate(true);
}

void PhysicsWorld::AddToBullet(BodyRecord& record) {
  if (record.inWorld || !record.body) return;
  if (!Finite(record.pose)) {
    // It waits outside the world until it has a finite pose; its joints must not hold on to it.
    if (!record.warnedPose) {
      Log::Warning("rigid body on '" + record.rigidbody->gameObject().name + "' has a non-finite pose; it waits outside the world");
      record.warnedPose = true;
    }
    DropJointsOf(record);
    return;
  }
  btRigidBody& body = *record.body;
  const btTransform placed = ToBt(record.pose.position, record.pose.rotation) * record.objectToBody;
  body.setWorldTransform(placed);
  body.setInterpolationWorldTransform(placed);
  bullet_->world.addRigidBody(&body, kGroup, kGroup);
  record.inWorld = true;
  if (record.kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  }
  structureDirty_ = true;  // joints waiting for it can be made now
}

void PhysicsWorld::RemoveFromBullet(BodyRecord& record) {
  if (!record.inWorld) return;
  bullet_->world.removeRigidBody(record.body.get());
  record.inWorld = false;
}

// ---------------------------------------------------------------------------------------------
// Structure: who belongs to whom, shapes, Bullet objects, joints

void PhysicsWorld::RebuildStructure() {
  structureDirty_ = false;
  if (resolveAll_) {
    for (auto& collider : colliders_) collider->dirty = true;
    resolveAll_ = false;
  }
  for (auto& collider : colliders_) {
    if (collider->dirty) Resolve(*collider);
  }
  for (auto& body : bodies_) {
    if (body->shapeDirty) RebuildBody(*body);
  }
  if (filtersDirty_) {
    RefreshFilters();
    filtersDirty_ = false;
  }
  for (auto& joint : joints_) {
    if (joint->dirty || !joint->constraint) RebuildJoint(*joint);
  }
  for (auto& body : bodies_) {
    int depth = 0;
    for (const Transform* t = body->rigidbody->transform().Parent(); t; t = t->Parent()) ++depth;
    body->depth = depth;
    body->parent = body->rigidbody->transform().Parent();
  }
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const std::unique_ptr<BodyRecord>& a, const std::unique_ptr<BodyRecord>& b) { return a->depth < b->depth; });
  retiredShapes_.clear();
}

void PhysicsWorld::Resolve(ColliderRecord& record) {
  record.dirty = false;
  Collider& collider = *record.collider;
  BodyRecord* body = FindBodyFor(collider);
  const ColliderRole role = collider.isTrigger ? ColliderRole::Trigger : body ? ColliderRole::BodyPart : ColliderRole::Static;
  if (role == ColliderRole::Static) body = nullptr;
  record.parent = collider.transform().Parent();
  record.pose = ReadWorldPose(collider.transform());
  const ShapeSignature signature = collider.Signature(record.pose.scale);
  const int layer = SafeLayer(collider.gameObject().layer);

  const bool same = record.shape && role == record.role && body == record.body && signature == record.signature;
  if (same) {
    if (layer != record.layer) RefreshLayer(record, layer);
    return;
  }

  Detach(record);
  if (record.shape) retiredShapes_.push_back(std::move(record.shape));
  record.signature = signature;
  record.layer = layer;
  record.shape = collider.BuildShape(record.pose.scale);
  if (!record.shape) return;  // nothing to collide with; the signature tells when to try again
  record.shape->setUserPointer(static_cast<ObjectRecord*>(&record));
  record.role = role;
  record.body = body;
  record.filter.layerBits = 1u << layer;
  record.filter.collidesWith = CollidesWith(record.filter.layerBits);
  record.filter.body = body;
  record.filter.trigger = role == ColliderRole::Trigger;
  if (role == ColliderRole::BodyPart) {
    body->parts.push_back(&record);
    body->shapeDirty = true;
  } else {
    PlaceOwnObject(record);
  }
}

void PhysicsWorld::Detach(ColliderRecord& record) {
  if (record.object) {
    if (record.object->getBroadphaseHandle()) bullet_->world.removeCollisionObject(record.object.get());
    record.object.reset();
  }
  if (record.role == ColliderRole::BodyPart && record.body) {
    std::erase(record.body->parts, &record);
    record.body->shapeDirty = true;
    structureDirty_ = true;
  }
  record.role = ColliderRole::None;
  record.body = nullptr;
  record.childIndex = -1;
}

void PhysicsWorld::PlaceOwnObject(ColliderRecord& record) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(record.shape.get());
  object->setUserPointer(static_cast<ObjectRecord*>(&record));
  if (record.role == ColliderRole::Trigger) {
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  } else {
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  record.object = std::move(object);
  AddToBullet(record);
}

void PhysicsWorld::AddToBullet(ColliderRecord& record) {
  // An object without a finite pose waits outside the world until it has one.
  btCollisionObject& object = *record.object;
  if (object.getBroadphaseHandle() || !Finite(record.pose)) return;
  object.setWorldTransform(ColliderPose(record));
  bullet_->world.addCollisionObject(&object, kGroup, kGroup);
  // Triggers stay awake to see sleeping bodies; static colliders sleep, so Bullet leaves their
  // bounds alone (we update them when they move).
  object.forceActivationState(record.role == ColliderRole::Trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::RebuildBody(BodyRecord& record) {
  record.shapeDirty = false;
  Rigidbody& rb = *record.rigidbody;
  record.pose = ReadWorldPose(rb.transform());
  if (record.ownShape) retiredShapes_.push_back(std::move(record.ownShape));
  BodyShape built = BuildBodyShape(record);
  btCollisionShape* shape = built.shape;
  record.ownShape = std::move(built.owned);
  record.objectToBody = built.objectToBody;

  std::uint32_t layers = 0;
  for (const ColliderRecord* part : record.parts) layers |= part->filter.layerBits;
  record.filter.layerBits = layers ? layers : 1u << SafeLayer(rb.gameObject().layer);
  record.filter.collidesWith = CollidesWith(record.filter.layerBits);

  const btTransform placed = Finite(record.pose) ? ToBt(record.pose.position, record.pose.rotation) * record.objectToBody
                                                 : btTransform::getIdentity();
  const bool fresh = !record.body;
  if (fresh) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
    info.m_startWorldTransform = placed;
    info.m_linearDamping = 0.0f;   // drag is ours, applied after each step
    info.m_angularDamping = 0.0f;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    record.body = std::make_unique<btRigidBody>(info);
    record.body->setUserPointer(static_cast<ObjectRecord*>(&record));
    record.kinematic = !rb.isKinematic;  // differs, so the settings below are all applied
  } else {
    if (record.inWorld) {
      bullet_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(record.body->getBroadphaseHandle(),
                                                                         &bullet_->dispatcher);
    }
    record.body->setCollisionShape(shape);
    record.body->setWorldTransform(placed);
    record.body->setInterpolationWorldTransform(placed);
    record.mass = -1.0f;  // inertia depends on the shape: apply the settings again
  }
  SetContinuousCollision(*record.body, !record.parts.empty());
  ApplyBodySettings(record);
  if (record.inWorld) bullet_->world.updateSingleAabb(record.body.get());

  if (fresh && !record.kinematic) {
    btRigidBody& body = *record.body;
    body.setLinearVelocity(ToBt(rb.velocity_));
    body.setAngularVelocity(ToBt(rb.angularVelocity_));
    body.applyCentralImpulse(ToBt(rb.pendingImpulse_));
    body.applyTorqueImpulse(ToBt(rb.pendingTorqueImpulse_));
    body.setAngularVelocity(bullet::LimitLength(body.getAngularVelocity(), rb.maxAngularVelocity));
  }
  rb.pendingImpulse_ = Vec3(0.0f);
  rb.pendingTorqueImpulse_ = Vec3(0.0f);
  record.written = record.pose;
  record.hasWritten = true;
  record.hasSteps = false;
  for (auto& joint : joints_) {
    if (joint->a == &record || joint->b == &record) joint->dirty = true;
  }
}

void PhysicsWorld::RefreshFilters() {
  btDiscreteDynamicsWorld& world = bullet_->world;
  for (auto& collider : colliders_) {
    collider->filter.layerBits = 1u << collider->layer;
    collider->filter.collidesWith = CollidesWith(collider->filter.layerBits);
  }
  for (auto& body : bodies_) {
    std::uint32_t layers = 0;
    for (const ColliderRecord* part : body->parts) layers |= part->filter.layerBits;
    body->filter.layerBits = layers ? layers : 1u << SafeLayer(body->rigidbody->gameObject().layer);
    body->filter.collidesWith = CollidesWith(body->filter.layerBits);
    // New pairs are only found when a proxy is made, old ones only dropped when bounds part.
    if (body->inWorld) world.refreshBroadphaseProxy(body->body.get());
  }
  for (auto& collider : colliders_) {
    if (collider->object && collider->object->getBroadphaseHandle()) world.refreshBroadphaseProxy(collider->object.get());
  }
}

void PhysicsWorld::RefreshLayer(ColliderRecord& record, int layer) {
  record.layer = layer;
  record.filter.layerBits = 1u << layer;
  record.filter.collidesWith = CollidesWith(record.filter.layerBits);
  btDiscreteDynamicsWorld& world = bullet_->world;
  // Existing pairs are only dropped, and new ones found, when a proxy is made afresh.
  if (record.object) {
    if (record.object->getBroadphaseHandle()) world.refreshBroadphaseProxy(record.object.get());
  } else if (record.role == ColliderRole::BodyPart && record.body) {
    BodyRecord& body = *record.body;
    std::uint32_t layers = 0;
    for (const ColliderRecord* part : body.parts) layers |= part->filter.layerBits;
    body.filter.layerBits = layers;
    body.filter.collidesWith = CollidesWith(layers);
    if (body.inWorld) world.refreshBroadphaseProxy(body.body.get());
  }
}

void PhysicsWorld::DropJointsOf(const BodyRecord& body) {
  for (auto& joint : joints_) {
    if (joint->a != &body && joint->b != &body) continue;
    if (joint->constraint) bullet_->world.removeConstraint(joint->constraint.get());
    joint->constraint.reset();
    joint->a = nullptr;
    joint->b = nullptr;
    joint->dirty = true;
  }
  structureDirty_ = true;
}

void PhysicsWorld::RebuildJoint(JointRecord& record) {
  record.dirty = false;
  if (record.constraint) bullet_->world.removeConstraint(record.constraint.get());
  record.constraint.reset();
  record.a = nullptr;
  record.b = nullptr;
  CharacterJoint& joint = *record.joint;
  Rigidbody* own = joint.GetComponent<Rigidbody>();
  Rigidbody* connected = joint.connectedBody.Get();
  const bool ownReady = own && own->world_ == this && own->record_ && own->record_->inWorld;
  const bool connectedReady = !connected || (connected->world_ == this && connected->record_ && connected->record_->inWorld);
  if (!ownReady || !connectedReady || connected == own) {
    if (!record.warned) {
      Log::Warning("character joint on '" + joint.gameObject().name +
                   "' needs a live rigid body on its object and a live connected body; it waits for them");
      record.warned = true;
    }
    return;
  }
  record.warned = false;
  record.a = own->record_;
  record.b = connected ? connected->record_ : nullptr;
  btRigidBody& a = *record.a->body;
  btRigidBody& b = record.b ? *record.b->body : btTypedConstraint::getFixedBody();
  record.constraint = MakeJointConstraint(joint, a, b);
  bullet_->world.addConstraint(record.constraint.get(), !joint.enableCollision);
}

// ---------------------------------------------------------------------------------------------
// Following the scene

void PhysicsWorld::ReadScene() {
  for (auto& body : bodies_) ReadBody(*body);
  for (auto& collider : colliders_) ReadCollider(*collider);
}

void PhysicsWorld::ReadBody(BodyRecord& record) {
  Rigidbody& rb = *record.rigidbody;
  record.pose = ReadWorldPose(rb.transform());
  if (rb.transform().Parent() != record.parent) structureDirty_ = true;  // order of write-back
  if (record.body && !record.shapeDirty) ApplyBodySettings(record);  // also adds a body that waited
}

void PhysicsWorld::ReadCollider(ColliderRecord& record) {
  if (record.dirty) return;
  Collider& collider = *record.collider;
  const bool wantsTrigger = collider.isTrigger;
  const bool moved = collider.transform().Parent() != record.parent;
  if (moved || (record.role != ColliderRole::None && wantsTrigger != (record.role == ColliderRole::Trigger))) {
    record.dirty = true;
    structureDirty_ = true;
    return;
  }
  const int rawLayer = collider.gameObject().layer;
  const int layer = SafeLayer(rawLayer);
  if (layer != rawLayer && !record.warnedLayer) {
    Log::Warning("object '" + collider.gameObject().name + "' has layer " + std::to_string(rawLayer) +
                 "; physics takes it as layer 0");
    record.warnedLayer = true;
  }
  if (layer != record.layer) RefreshLayer(record, layer);

  const bool onBodyObject = record.role == ColliderRole::BodyPart && &collider.gameObject() == &record.body->rigidbody->gameObject();
  record.pose = onBodyObject ? record.body->pose : ReadWorldPose(collider.transform());
  const ShapeSignature signature = collider.Signature(record.pose.scale);
  if (signature != record.signature) {
    if (record.role == ColliderRole::Static || record.role == ColliderRole::Trigger) {
      // Sizes written every frame (a sight sphere) swap the shape of the object in place.
      std::unique_ptr<btCollisionShape> shape = collider.BuildShape(record.pose.scale);
      record.signature = signature;
      retiredShapes_.push_back(std::move(record.shape));
      if (!shape) {
        Detach(record);  // it describes nothing now; a later change of its values brings it back
        return;
      }
      shape->setUserPointer(static_cast<ObjectRecord*>(&record));
      record.object->setCollisionShape(shape.get());
      record.shape = std::move(shape);
      if (btBroadphaseProxy* proxy = record.object->getBroadphaseHandle()) {
        bullet_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &bullet_->dispatcher);
        bullet_->world.updateSingleAabb(record.object.get());
      }
    } else {
      record.dirty = true;
      structureDirty_ = true;
    }
    return;
  }
  if (record.role == ColliderRole::BodyPart && !onBodyObject && record.childIndex >= 0 && record.body->ownShape) {
    // A collider on a child object that moved against its body (an animated bone).
    btTransform child = FrameInBodyObject(record, *record.body);
    child.setOrigin(child.getOrigin() - record.body->objectToBody.getOrigin());
    if (!(child == record.inBody)) {
      record.inBody = child;
      static_cast<btCompoundShape*>(record.body->ownShape.get())->updateChildTransform(record.childIndex, child, true);
    }
  }
}

void PhysicsWorld::PushPoses(bool forQuery) {
  btDiscreteDynamicsWorld& world = bullet_->world;
  for (auto& record : bodies_) {
    if (!record->inWorld) continue;
    if (!Finite(record->pose)) {
      if (!record->warnedPose) {
        Log::Warning("rigid body on '" + record->rigidbody->gameObject().name + "' has a non-finite pose; physics keeps its last one");
        record->warnedPose = true;
      }
      continue;
    }
    record->warnedPose = false;
    btRigidBody& body = *record->body;
    const btTransform placed = ToBt(record->pose.position, record->pose.rotation) * record->objectToBody;
    if (record->kinematic) {
      // Bullet takes the kinematic velocity from the move since the last step.
      if (placed == body.getWorldTransform()) continue;
      body.setWorldTransform(placed);
    } else {
      if (record->hasWritten && record->pose == record->written) continue;
      // Someone moved a dynamic body by hand: it goes there, keeping its velocity.
      body.setWorldTransform(placed);
      body.setInterpolationWorldTransform(placed);
      body.activate(true);
      record->written = record->pose;
      record->hasWritten = true;
      record->hasSteps = false;
    }
    if (forQuery) world.updateSingleAabb(&body);
  }
  for (auto& record : colliders_) {
    if (!record->object) continue;
    if (!record->object->getBroadphaseHandle()) AddToBullet(*record);
    if (!Finite(record->pose)) {
      if (!record->warnedPose) {
        Log::Warning("collider on '" + record->collider->gameObject().name + "' has a non-finite pose; physics keeps its last one");
        record->warnedPose = true;
      }
      continue;
    }
    record->warnedPose = false;
    const btTransform placed = ColliderPose(*record);
    if (placed == record->object->getWorldTransform()) continue;
    record->object->setWorldTransform(placed);
    // Sleeping static colliders are left alone by Bullet's own bounds update.
    if (forQuery || record->role == ColliderRole::Static) world.updateSingleAabb(record->object.get());
  }
}

void PhysicsWorld::ApplyDrag(float dt) {
  for (auto& record : bodies_) {
    if (!record->inWorld || record->kinematic || !record->body->isActive()) continue;
    btRigidBody& body = *record->body;
    const Rigidbody& rb = *record->rigidbody;
    const float linear = 1.0f / (1.0f + SafeDrag(rb.drag) * dt);
    const float angular = 1.0f / (1.0f + SafeDrag(rb.angularDrag) * dt);
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(bullet::LimitLength(body.getAngularVelocity() * angular, rb.maxAngularVelocity));
  }
}

void PhysicsWorld::WriteBack() {
  bool any = false;
  for (auto& record : bodies_) {
    if (!record->inWorld || record->kinematic) continue;
    any = true;
    btRigidBody& body = *record->body;
    if (!Finite(body.getWorldTransform()) || !Finite(ToVec3(body.getLinearVelocity())) ||
        !Finite(ToVec3(body.getAngularVelocity()))) {
      // A blown-up body would poison the whole world; put it back where it was, at rest.
      Log::Error("rigid body on '" + record->rigidbody->gameObject().name + "' left the numbers; reset to its last pose");
      const btTransform back = ToBt(record->written.position, record->written.rotation) * record->objectToBody;
      body.setWorldTransform(back);
      body.setInterpolationWorldTransform(back);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.clearForces();
      continue;
    }
    const btTransform object = body.getWorldTransform() * record->objectToBody.inverse();
    WriteWorldPose(record->rigidbody->transform(), ToVec3(object.getOrigin()), ToQuat(object.getRotation()));
  }
  if (!any) return;
  // Read back only once all are written: a parent's write moves its children.
  for (auto& record : bodies_) {
    if (!record->inWorld || record->kinematic) continue;
    record->written = ReadWorldPose(record->rigidbody->transform());
    record->hasWritten = true;
    record->stepBefore = record->hasSteps ? record->stepLast : record->written;
    record->stepLast = record->written;
    record->hasSteps = true;
  }
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::RunStage(FrameStage stage, const Clock& clock) {
  if (stage == FrameStage::Physics) {
    PhysicsStep(clock.FixedDeltaTime());
  } else {
    TweenStep(clock);
  }
}

void PhysicsWorld::PhysicsStep(float fixedDeltaSeconds) {
  if (!(fixedDeltaSeconds > 0.0f) || !std::isfinite(fixedDeltaSeconds)) return;
  ReadScene();
  Flush();
  PushPoses(false);
  for (auto& record : bodies_) {
    record->velocityBefore = record->body ? record->body->getLinearVelocity() : btVector3(0, 0, 0);
  }
  Simulate(fixedDeltaSeconds, SubstepsNeeded(fixedDeltaSeconds));
  ApplyDrag(fixedDeltaSeconds);
  WriteBack();
  ++stepCount_;
  simulatedTime_ += fixedDeltaSeconds;
  syncedFrame_ = scene_.runtime().clock.FrameCount();
  syncedStep_ = stepCount_;

  contacts_.Deliver([this](std::uint32_t serial) { return FindCollider(serial); });
}

int PhysicsWorld::SubstepsNeeded(float dt) const { return SubstepsFor(joints_, dt, maxSubsteps_); }

void PhysicsWorld::Simulate(float dt, int substeps) {
  lastSubsteps_ = substeps;
  StepInParts(bullet_->world, bodies_, dt, substeps, [this] { contacts_.Collect(bullet_->dispatcher); });
}

void PhysicsWorld::TweenStep(const Clock& clock) {
  const float alpha = static_cast<float>(
      std::clamp((clock.Time() - simulatedTime_) / static_cast<double>(Clock::kFixedDeltaSeconds), 0.0, 1.0));
  bool any = false;
  for (auto& record : bodies_) {
    if (!record->inWorld || record->kinematic || !record->hasSteps || !record->rigidbody->interpolate) continue;
    any = true;
    WriteWorldPose(record->rigidbody->transform(), glm::mix(record->stepBefore.position, record->stepLast.position, alpha),
                   Slerp(record->stepBefore.rotation, record->stepLast.rotation, alpha));
  }
  if (!any) return;
  // What we showed is ours, not a teleport.
  for (auto& record : bodies_) {
    if (record->inWorld && !record->kinematic) record->written = ReadWorldPose(record->rigidbody->transform());
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

void PhysicsWorld::SyncForQuery() {
  const long frame = scene_.runtime().clock.FrameCount();
  if (!structureDirty_ && frame == syncedFrame_ && stepCount_ == syncedStep_) return;
  SyncTransforms();
}

void PhysicsWorld::SyncTransforms() {
  ReadScene();
  Flush();
  PushPoses(true);
  syncedFrame_ = scene_.runtime().clock.FrameCount();
  syncedStep_ = stepCount_;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                QueryTriggers queryTriggers) {
  if (!Finite(ray.origin) || !Finite(ray.direction) || glm::length(ray.direction) < 1e-12f || std::isnan(maxDistance)) {
    Log::Warning("ray cast refused: its origin and direction must be finite, its direction non-zero, its length a number");
    return std::nullopt;
  }
  if (maxDistance <= 0.0f || layerMask == 0) return std::nullopt;
  SyncForQuery();
  btDiscreteDynamicsWorld& world = bullet_->world;
  if (world.getNumCollisionObjects() == 0) return std::nullopt;

  const Vec3 direction = glm::normalize(ray.direction);
  // Bullet needs an end point it can do arithmetic with: no farther than just past the farthest
  // corner of the world's bounds (a length of infinity or the largest float means no limit).
  btVector3 lo;
  btVector3 hi;
  bullet_->broadphase.getBroadphaseAabb(lo, hi);
  const Vec3 centre = ToVec3((lo + hi) * 0.5f);
  const float reach = glm::length(ray.origin - centre) + glm::length(ToVec3(hi - lo)) * 0.5f + kUnboundedRayMargin;
  if (!std::isfinite(reach)) return std::nullopt;
  const float length = std::min(maxDistance, reach);
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + direction * length);
  const std::optional<RayQueryHit> found = CastClosestRay(world, from, to, layerMask, queryTriggers == QueryTriggers::Collide);
  if (!found) return std::nullopt;

  RaycastHit hit;
  hit.point = ToVec3(from.lerp(to, found->fraction));
  hit.distance = found->fraction * length;
  hit.normal = found->normal.length2() > 0.0f ? ToVec3(found->normal.normalized()) : -direction;
  hit.collider = found->collider->collider;
  hit.rigidbody = found->collider->body ? found->collider->body->rigidbody : nullptr;
  return hit;
}

}  // namespace engine
