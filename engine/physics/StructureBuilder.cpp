/*
 * Builds, swaps and removes the Bullet objects, bodies, shapes and constraints behind the physics
 * records, and keeps their filters and settings current. A collider either gets an object of its
 * own or becomes a part of a body, which is then marked; rebuilding a body makes one shape from
 * its parts and marks its joints. So colliders need to be resolved before bodies, and bodies
 * before joints. Replaced shapes are held until EndFlush, and records without a finite pose wait
 * outside the world.
 */
#include "engine/physics/StructureBuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyShape.h"
#include "engine/physics/BulletContext.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FiniteCheck.h"
#include "engine/physics/JointConstraint.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace engine {

using bullet::ToBt;

namespace {

// Below these speeds (m/s, rad/s) for two seconds a body may sleep. Bullet's defaults (0.8, 1.0)
// would freeze a ragdoll still sliding slowly over the tiles.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// NaN, infinity, zero and negative masses all become 1e-7: Bullet takes mass 0 as static, so a
// dynamic body must not be given it.
float SafeMass(float mass) { return std::isfinite(mass) && mass > 1e-7f ? mass : 1e-7f; }

// Gives 0 for a body without parts, which RefreshBodyFilter replaces with the layer of the body's
// own object.
std::uint32_t LayersOfParts(const BodyRecord& body) {
  std::uint32_t layers = 0;
  for (const ColliderRecord* part : body.parts) layers |= part->filter.layerBits;
  return layers;
}

}  // namespace

StructureBuilder::StructureBuilder(BulletContext& bullet, const LayerMatrix& layers, PhysicsRegistry& registry)
    : bullet_(bullet), layers_(layers), registry_(registry) {}

StructureBuilder::~StructureBuilder() = default;

// Keeps a replaced shape alive: a Bullet object, or the shape of a body not rebuilt yet, may still
// point at it.
void StructureBuilder::Retire(std::unique_ptr<btCollisionShape> shape) {
  if (shape) retiredShapes_.push_back(std::move(shape));
}

// Frees the retired shapes, so it must come after the marked bodies have been rebuilt and nothing
// in Bullet points at the old ones.
void StructureBuilder::EndFlush() { retiredShapes_.clear(); }

void StructureBuilder::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  bullet_.world.setGravity(ToBt(gravity));
  // Bodies carry BT_DISABLE_WORLD_GRAVITY, so the world's own setGravity passes them by and each
  // dynamic one is told here.
  for (const auto& body : registry_.Bodies()) {
    if (!body->body || body->kinematic) continue;
    body->body->setGravity(body->useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    // A sleeping body would otherwise hang where it is under the new gravity.
    body->body->activate(true);
  }
}

// ---------------------------------------------------------------------------------------------
// Colliders

void StructureBuilder::Resolve(ColliderRecord& record) {
  // Compares what the scene now asks for with what the record holds. A new role, body or signature
  // means taking the collider apart and building it again; a new layer alone only refreshes the
  // filter.
  record.dirty = false;
  Collider& collider = *record.collider;
  BodyRecord* body = registry_.FindBodyFor(collider);
  // Trigger wins over body: a trigger below a rigid body keeps its own object and adds nothing to
  // the body's shape.
  const ColliderRole role = collider.isTrigger ? ColliderRole::Trigger : body ? ColliderRole::BodyPart : ColliderRole::Static;
  if (role == ColliderRole::Static) body = nullptr;
  record.parent = collider.transform().Parent();
  record.pose = ReadWorldPose(collider.transform());
  const ShapeSignature signature = collider.Signature(record.pose.scale);
  const int layer = LayerMatrix::Safe(collider.gameObject().layer);

  // A record without a shape is not the same even when its signature is, so marking it again tries
  // the build again.
  const bool same = record.shape && role == record.role && body == record.body && signature == record.signature;
  if (same) {
    if (layer != record.layer) RefreshLayer(record, layer);
    return;
  }

  // Must run while role and body still hold their old values, as they tell which list the record
  // is taken from.
  Detach(record);
  Retire(std::move(record.shape));
  record.signature = signature;
  record.layer = layer;
  record.shape = collider.BuildShape(record.pose.scale);
  if (!record.shape) return;  // nothing to collide with; the signature tells when to try again
  // The cast to the shared base comes first because a void pointer may only be read back as the
  // type it was stored as.
  record.shape->setUserPointer(static_cast<ObjectRecord*>(&record));
  record.role = role;
  record.body = body;
  // One bit for each layer: layer 3 gives 8.
  record.filter.layerBits = 1u << layer;
  record.filter.collidesWith = layers_.CollidesWith(record.filter.layerBits);
  record.filter.body = body;
  record.filter.trigger = role == ColliderRole::Trigger;
  // A part gets no Bullet object; its shape reaches the world when the marked body is rebuilt.
  if (role == ColliderRole::BodyPart) {
    body->parts.push_back(&record);
    registry_.MarkBody(*body);
  } else {
    if (role == ColliderRole::Trigger && body) body->triggers.push_back(&record);
    PlaceOwnObject(record);
  }
}

// Undoes Resolve except for the shape, which stays with the record for the caller to retire. Works
// on a record that was not placed, too.
void StructureBuilder::Detach(ColliderRecord& record) {
  if (record.object) {
    // An object that waits for a finite pose has no broadphase handle and was not added, so there
    // is nothing to remove.
    if (record.object->getBroadphaseHandle()) bullet_.world.removeCollisionObject(record.object.get());
    record.object.reset();
  }
  if (record.body) {
    if (record.role == ColliderRole::BodyPart) {
      std::erase(record.body->parts, &record);
      // The body's current shape was built with this part, so it has to be built again without it.
      registry_.MarkBody(*record.body);
    } else {
      std::erase(record.body->triggers, &record);
    }
  }
  record.role = ColliderRole::None;
  record.body = nullptr;
  record.childIndex = -1;
}

void StructureBuilder::PlaceOwnObject(ColliderRecord& record) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(record.shape.get());
  object->setUserPointer(static_cast<ObjectRecord*>(&record));
  if (record.role == ColliderRole::Trigger) {
    // Reports overlaps but pushes nothing; kinematic because it is moved from its transform.
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  } else {
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  record.object = std::move(object);
  // Makes the next PushPoses place the object instead of trusting the pose remembered for an
  // earlier one.
  record.pushed = false;
  AddToBullet(record);
}

void StructureBuilder::AddToBullet(ColliderRecord& record) {
  // An object without a finite pose waits outside the world until it has one.
  btCollisionObject& object = *record.object;
  if (object.getBroadphaseHandle() || !Finite(record.pose)) return;
  object.setWorldTransform(ColliderPose(record));
  // Group and mask are the same for each object added, so Bullet's group test does not tell layers
  // apart; those are in the record's filter.
  bullet_.world.addCollisionObject(&object, kBulletGroup, kBulletGroup);
  // Triggers stay awake to see sleeping bodies; static colliders sleep, so Bullet leaves their
  // bounds alone (we update them when they move).
  object.forceActivationState(record.role == ColliderRole::Trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

// Swaps the shape under an existing object, for a static collider or a trigger. Cheaper than
// Resolve, as the object keeps its place in the world.
void StructureBuilder::ReshapeOwnObject(ColliderRecord& record) {
  std::unique_ptr<btCollisionShape> shape = record.collider->BuildShape(record.pose.scale);
  record.signature = record.collider->Signature(record.pose.scale);
  // The object points at the old shape until it gets the new one or is detached, so the shape is
  // retired, not freed.
  Retire(std::move(record.shape));
  if (!shape) {
    Detach(record);  // it describes nothing now; a later change of its values brings it back
    return;
  }
  shape->setUserPointer(static_cast<ObjectRecord*>(&record));
  record.object->setCollisionShape(shape.get());
  record.shape = std::move(shape);
  if (btBroadphaseProxy* proxy = record.object->getBroadphaseHandle()) {
    // Cached contacts and collision algorithms belong to the old shape; they are dropped and made
    // afresh for the new one.
    bullet_.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &bullet_.dispatcher);
    bullet_.world.updateSingleAabb(record.object.get());
  }
}

// ---------------------------------------------------------------------------------------------
// Filters

void StructureBuilder::RefreshBodyFilter(BodyRecord& body) {
  // A body answers for all its parts: parts on layers 0 and 3 give 1 | 8 = 9. With no parts, an
  // object on layer 5 gives 32.
  const std::uint32_t layers = LayersOfParts(body);
  body.filter.layerBits = layers ? layers : 1u << LayerMatrix::Safe(body.rigidbody->gameObject().layer);
  body.filter.collidesWith = layers_.CollidesWith(body.filter.layerBits);
}

void StructureBuilder::RefreshFilters() {
  btDiscreteDynamicsWorld& world = bullet_.world;
  // Colliders come first, since the bodies below gather their bits from their parts' filters.
  for (const auto& collider : registry_.Colliders()) {
    collider->filter.layerBits = 1u << collider->layer;
    collider->filter.collidesWith = layers_.CollidesWith(collider->filter.layerBits);
  }
  for (const auto& body : registry_.Bodies()) {
    RefreshBodyFilter(*body);
    // New pairs are only found when a proxy is made, old ones only dropped when bounds part.
    if (body->inWorld) world.refreshBroadphaseProxy(body->body.get());
  }
  for (const auto& collider : registry_.Colliders()) {
    if (collider->object && collider->object->getBroadphaseHandle()) world.refreshBroadphaseProxy(collider->object.get());
  }
}

// Moves a collider to another layer without touching its shape. The layer must already be in
// range, because it is used as a shift count.
void StructureBuilder::RefreshLayer(ColliderRecord& record, int layer) {
  record.layer = layer;
  record.filter.layerBits = 1u << layer;
  record.filter.collidesWith = layers_.CollidesWith(record.filter.layerBits);
  btDiscreteDynamicsWorld& world = bullet_.world;
  // Existing pairs are only dropped, and new ones found, when a proxy is made afresh.
  if (record.object) {
    if (record.object->getBroadphaseHandle()) world.refreshBroadphaseProxy(record.object.get());
  } else if (record.role == ColliderRole::BodyPart && record.body) {
    // A part has no proxy, so the body's combined filter changes instead. This record is among the
    // parts, so the bits cannot come out empty.
    BodyRecord& body = *record.body;
    body.filter.layerBits = LayersOfParts(body);
    body.filter.collidesWith = layers_.CollidesWith(body.filter.layerBits);
    if (body.inWorld) world.refreshBroadphaseProxy(body.body.get());
  }
}

// ---------------------------------------------------------------------------------------------
// Bodies

void StructureBuilder::RebuildBody(BodyRecord& record) {
  // Makes the Bullet body the first time; later it only swaps the shape in the existing one, which
  // so keeps its velocity.
  record.shapeDirty = false;
  Rigidbody& rb = *record.rigidbody;
  record.pose = ReadWorldPose(rb.transform());
  Retire(std::move(record.ownShape));
  BodyShape built = BuildBodyShape(record);
  btCollisionShape* shape = built.shape;
  record.ownShape = std::move(built.owned);
  record.objectToBody = built.objectToBody;
  // WriteBack uses the inverse to get from the centre of mass back to the object's origin.
  record.bodyToObject = built.objectToBody.inverse();
  RefreshBodyFilter(record);

  const btTransform placed = Finite(record.pose) ? ToBt(record.pose.position, record.pose.rotation) * record.objectToBody
                                                 : btTransform::getIdentity();
  const bool fresh = !record.body;
  if (fresh) {
    // Mass 0 is only a start: ApplyBodySettings below sets the real mass and inertia before the
    // body enters the world.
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
      // Contacts cached against the old shape must not outlive it.
      bullet_.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(record.body->getBroadphaseHandle(),
                                                                        &bullet_.dispatcher);
    }
    record.body->setCollisionShape(shape);
    record.body->setWorldTransform(placed);
    record.body->setInterpolationWorldTransform(placed);
    // SafeMass gives at least 1e-7, so -1 cannot match and the early return in ApplyBodySettings
    // is not taken.
    record.mass = -1.0f;  // inertia depends on the shape: apply the settings again
  }
  SetContinuousCollision(*record.body, !record.parts.empty());
  ApplyBodySettings(record);
  if (record.inWorld) bullet_.world.updateSingleAabb(record.body.get());

  CarriedMotion& carried = *record.carried;
  // Has to follow ApplyBodySettings, which zeroes the velocity of a fresh dynamic body and sets
  // the mass the impulses are divided by: 10 newton seconds on 2 kg add 5 m/s.
  if (fresh && !record.kinematic) {
    btRigidBody& body = *record.body;
    body.setLinearVelocity(ToBt(carried.velocity));
    body.setAngularVelocity(ToBt(carried.angularVelocity));
    body.applyCentralImpulse(ToBt(carried.pendingImpulse));
    body.applyTorqueImpulse(ToBt(carried.pendingTorqueImpulse));
    body.setAngularVelocity(bullet::LimitLength(body.getAngularVelocity(), rb.maxAngularVelocity));
  }
  // Cleared for kinematic and already built bodies too, so that no later build applies an old
  // impulse.
  carried.pendingImpulse = Vec3(0.0f);
  carried.pendingTorqueImpulse = Vec3(0.0f);
  // PushPoses compares the pose with this one, and would otherwise take the rebuilt body for one
  // moved by hand.
  record.written = record.pose;
  record.hasWritten = true;
  record.hasSteps = false;
  // Constraint frames are relative to the centre of mass, which a new shape may have moved.
  for (const auto& joint : registry_.Joints()) {
    if (joint->a == &record || joint->b == &record) registry_.MarkJoint(*joint);
  }
}

void StructureBuilder::ApplyBodySettings(BodyRecord& record) {
  if (!record.body) return;
  Rigidbody& rb = *record.rigidbody;
  const bool kinematic = rb.isKinematic;
  const float mass = SafeMass(rb.mass);
  const bool useGravity = rb.useGravity;
  // Runs for each built body on every scene read, so the unchanged case must be cheap. A body
  // outside the world goes on, to try again to get in.
  if (kinematic == record.kinematic && mass == record.mass && useGravity == record.useGravity && record.inWorld) return;

  btRigidBody& body = *record.body;
  const bool switching = kinematic != record.kinematic || !record.inWorld;
  // Bullet sorts bodies into static (mass 0: kinematic ones too) and moving ones when they are
  // added, so a change of kind goes out of the world and back in, where the transform shows the
  // body now. (Bullet finds the body in its lists by a linear search on the way out: the one cost
  // of a change that grows with the world.)
  if (switching) {
    RemoveFromBullet(record);
    record.pose = ReadWorldPose(rb.transform());
  }
  if (kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet expects mass 0 of a kinematic body; the velocities are cleared so that none is left
    // when it turns dynamic.
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    if (record.parts.empty()) {
      // A cube with side 1 has inertia mass / 6 about each axis, so 3 kg gives 0.5.
      inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's: a body of triggers only
    } else {
      body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    record.localInertia = inertia;
    body.setMassProps(mass, inertia);
    // setMassProps changes only the local inertia; torque impulses before the next step read the
    // world one.
    body.updateInertiaTensor();
    // Without the flag, adding the body to the world would give it the world's gravity even when
    // useGravity is false.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    // record.kinematic still holds the old kind here. A dynamic body that only comes back into the
    // world keeps its velocity.
    if (switching && record.kinematic) {
      // Turning dynamic: start where the transform shows the body, at rest.
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      record.written = record.pose;
      record.hasWritten = true;
      record.hasSteps = false;
    }
  }
  // Stored after the comparisons above and before AddToBullet, which picks the activation state by
  // the new kind.
  record.kinematic = kinematic;
  record.mass = mass;
  record.useGravity = useGravity;
  if (switching) AddToBullet(record);
  body.activate(true);
}

void StructureBuilder::AddToBullet(BodyRecord& record) {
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
  PlaceAtPose(record);  // before adding: the broadphase takes its bounds from this pose
  bullet_.world.addRigidBody(record.body.get(), kBulletGroup, kBulletGroup);
  record.inWorld = true;
  // RebuildJoint turns away joints whose body is outside the world, so the registry is told that
  // one has come in.
  registry_.MarkJointsWaiting();
}

void StructureBuilder::PlaceAtPose(BodyRecord& record) {
  btRigidBody& body = *record.body;
  const btTransform placed = ToBt(record.pose.position, record.pose.rotation) * record.objectToBody;
  body.setWorldTransform(placed);
  // Bullet works out a kinematic body's velocity from the gap between these two transforms;
  // leaving the old one would read as a sudden fast move.
  body.setInterpolationWorldTransform(placed);
  if (record.kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Forced, because setActivationState does not leave DISABLE_DEACTIVATION, which a body that
    // was kinematic still has.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  }
}

// Only takes the body out of the world; the btRigidBody stays in the record, so AddToBullet can
// bring it back.
void StructureBuilder::RemoveFromBullet(BodyRecord& record) {
  if (!record.inWorld) return;
  bullet_.world.removeRigidBody(record.body.get());
  record.inWorld = false;
}

// ---------------------------------------------------------------------------------------------
// Joints

void StructureBuilder::DropJointsOf(const BodyRecord& body) {
  for (const auto& joint : registry_.Joints()) {
    if (joint->a != &body && joint->b != &body) continue;
    DropJoint(*joint);
    // DropJoint has cleared both ends, so a later search by body would miss this joint; it is
    // marked now.
    registry_.MarkJoint(*joint);
  }
  registry_.MarkJointsWaiting();
}

// The world holds a plain pointer to the constraint, so it is removed there before it is freed. A
// joint without a constraint is accepted.
void StructureBuilder::DropJoint(JointRecord& joint) {
  if (joint.constraint) bullet_.world.removeConstraint(joint.constraint.get());
  joint.constraint.reset();
  joint.a = nullptr;
  joint.b = nullptr;
}

void StructureBuilder::RebuildJoint(JointRecord& record) {
  record.dirty = false;
  DropJoint(record);
  CharacterJoint& joint = *record.joint;
  Rigidbody* own = joint.GetComponent<Rigidbody>();
  Rigidbody* connected = joint.connectedBody.Get();
  BodyRecord* ownRecord = own ? registry_.RecordOf(*own) : nullptr;
  BodyRecord* connectedRecord = connected ? registry_.RecordOf(*connected) : nullptr;
  const bool ownReady = ownRecord && ownRecord->inWorld;
  // No connected body counts as ready: the joint then ties its object to the fixed world.
  const bool connectedReady = !connected || (connectedRecord && connectedRecord->inWorld);
  if (!ownReady || !connectedReady || connected == own) {
    // Warns once for each wait; a successful build sets the flag back.
    if (!record.warned) {
      Log::Warning("character joint on '" + joint.gameObject().name +
                   "' needs a live rigid body on its object and a live connected body; it waits for them");
      record.warned = true;
    }
    return;
  }
  record.warned = false;
  record.a = ownRecord;
  record.b = connectedRecord;
  btRigidBody& a = *record.a->body;
  btRigidBody& b = record.b ? *record.b->body : btTypedConstraint::getFixedBody();
  record.constraint = MakeJointConstraint(joint, a, b);
  // Bullet's second argument turns collisions between the linked bodies off, hence the negation.
  bullet_.world.addConstraint(record.constraint.get(), !joint.enableCollision);
}

}  // namespace engine
