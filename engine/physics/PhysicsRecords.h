#pragma once
// The physics world's bookkeeping for each registered component. Internal to engine/physics: the
// Bullet objects point back at these records through their user pointers.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/WorldPose.h"

namespace engine {

class CharacterJoint;
class Rigidbody;
class Transform;
struct BodyRecord;

/// What the pair filter and the queries know about one Bullet object or compound child.
struct FilterInfo {
  /// The layers of the colliders in it (one bit, except for a body of several colliders).
  std::uint32_t layerBits = 1u;
  /// The layers any of them may touch, from the collision matrix.
  std::uint32_t collidesWith = ~0u;
  /// The body it is or belongs to; null for a static collider.
  const BodyRecord* body = nullptr;
  bool trigger = false;
};

enum class RecordKind { Collider, Body };

/// The head of every record a Bullet object or shape points back to.
struct ObjectRecord {
  explicit ObjectRecord(RecordKind k) : kind(k) {}
  RecordKind kind;
  FilterInfo filter;
};

/// How a collider takes part: a static object of its own, a trigger object of its own (following
/// its transform, whatever its body does), or a solid part of its body's shape.
enum class ColliderRole { None, Static, Trigger, BodyPart };

struct ColliderRecord : ObjectRecord {
  ColliderRecord() : ObjectRecord(RecordKind::Collider) {}
  Collider* collider = nullptr;
  /// Unique within the world for each registration; pairs and events are keyed by it.
  std::uint32_t serial = 0;
  ColliderRole role = ColliderRole::None;
  BodyRecord* body = nullptr;
  /// Attachment and role must be worked out again.
  bool dirty = true;
  /// Waiting in the registry's list of colliders to work out.
  bool queued = false;
  int layer = 0;
  const Transform* parent = nullptr;
  ShapeSignature signature{};
  std::unique_ptr<btCollisionShape> shape;
  /// The Bullet object of a Static or Trigger collider.
  std::unique_ptr<btCollisionObject> object;
  /// This step's world pose of the collider's object.
  WorldPose pose;
  /// This step's `center` of the collider, read with its pose.
  Vec3 center{0.0f};
  /// The pose and centre its own object was last placed from (valid while `pushed`).
  WorldPose pushedPose;
  Vec3 pushedCenter{0.0f};
  bool pushed = false;
  /// A static collider's transform version (Transform::WorldVersion) when it was last read, and
  /// whether this step found it, its values and its layer as they were then: the mirror neither
  /// reads nor pushes it.
  std::uint64_t readVersion = 0;
  bool unmoved = false;
  /// BodyPart: its frame in the body's Bullet frame, and its index in the body's compound (-1
  /// when the body uses this shape directly).
  btTransform inBody = btTransform::getIdentity();
  int childIndex = -1;
  bool warnedPose = false;
  bool warnedLayer = false;
};

struct BodyRecord : ObjectRecord {
  BodyRecord() : ObjectRecord(RecordKind::Body) {}
  Rigidbody* rigidbody = nullptr;
  /// The motion the component holds while it has no Bullet body.
  CarriedMotion* carried = nullptr;
  std::uint32_t serial = 0;
  /// Ancestors of the body's object: bodies are written back parents first.
  int depth = 0;
  const Transform* parent = nullptr;
  std::unique_ptr<btRigidBody> body;
  /// The compound (or empty) shape the body owns; null when it uses its one part's shape.
  std::unique_ptr<btCollisionShape> ownShape;
  std::vector<ColliderRecord*> parts;
  /// Its trigger colliders, which have objects of their own.
  std::vector<ColliderRecord*> triggers;
  bool shapeDirty = true;
  /// Waiting in the registry's list of bodies to rebuild.
  bool queued = false;
  bool inWorld = false;
  /// The Bullet body's frame (centre of mass) in the object's unscaled frame.
  btTransform objectToBody = btTransform::getIdentity();
  /// Its inverse, kept for the write-back of every step.
  btTransform bodyToObject = btTransform::getIdentity();
  /// This step's world pose of the body's object, and the one we last gave it.
  WorldPose pose;
  WorldPose written;
  bool hasWritten = false;
  bool warnedPose = false;
  // The settings the Bullet body carries now.
  bool kinematic = false;
  float mass = 1.0f;
  bool useGravity = true;
  btVector3 localInertia{1.0f, 1.0f, 1.0f};
  btVector3 velocityBefore{0.0f, 0.0f, 0.0f};
  // Interpolation: the object's pose after the step before last and after the last step.
  WorldPose stepBefore;
  WorldPose stepLast;
  bool hasSteps = false;
};

/// The collider behind one side of a contact or ray hit on `object`: the object's own collider,
/// or the part of a body that `childIndex` names (a compound child) or its only part.
inline ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex) {
  auto* record = static_cast<ObjectRecord*>(object->getUserPointer());
  if (!record) return nullptr;
  if (record->kind == RecordKind::Collider) return static_cast<ColliderRecord*>(record);
  auto* body = static_cast<BodyRecord*>(record);
  if (body->parts.empty()) return nullptr;
  if (body->parts.front()->childIndex < 0) return body->parts.front();
  if (childIndex < 0 || childIndex >= static_cast<int>(body->parts.size())) return nullptr;
  return body->parts[static_cast<std::size_t>(childIndex)];
}

/// The Bullet pose of a collider with an object of its own: its object's pose moved by `center`.
inline btTransform ColliderPose(const ColliderRecord& record) {
  const WorldPose& p = record.pose;
  const Vec3 offset = p.rotation * (record.collider->center * p.scale);  // Rotate, inlined
  return bullet::ToBt(p.position + offset, p.rotation);
}

struct JointRecord {
  CharacterJoint* joint = nullptr;
  /// Registration order: joints are made in it.
  std::uint32_t serial = 0;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;
  bool dirty = true;
  /// Waiting in the registry's list of joints to make (also while its bodies are missing).
  bool queued = false;
  bool warned = false;
};

}  // namespace engine
