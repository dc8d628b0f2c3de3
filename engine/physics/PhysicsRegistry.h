#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class CharacterJoint;
class Collider;
class Rigidbody;
class Scene;
class StructureBuilder;
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

/// The bodies, colliders and joints registered with one physics world, and which of them must
/// be built again. The physics components talk to their world through the first group of calls
/// below; the world's parts use the rest. A change marks only the records it touches, and
/// Flush builds only those, so a change costs the same in a world of ten bodies or of a
/// thousand. Internal to engine/physics.
class PhysicsRegistry {
 public:
  /// `builder` turns marked records into Bullet objects; it must outlive the registry's use.
  explicit PhysicsRegistry(StructureBuilder& builder);
  /// Takes everything out of Bullet and unlinks the components still registered (objects that
  /// survive a reload join the next world).
  ~PhysicsRegistry();
  PhysicsRegistry(const PhysicsRegistry&) = delete;
  PhysicsRegistry& operator=(const PhysicsRegistry&) = delete;

  // From the components: registration while live, and run-time changes.
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddJoint(CharacterJoint& joint);
  void RemoveJoint(CharacterJoint& joint);
  /// Builds what is waiting and applies the body's settings, so calls on `rigidbody` act on its
  /// real shape, mass and kind.
  void Prepare(Rigidbody& rigidbody);
  /// The collider's kind or place changed: it is worked out again at the next Flush.
  void ColliderChanged(Collider& collider);

  /// Registers the live physics components of `scene` that belong to another world or none
  /// (objects that survived a reload), taking them from their old world.
  void AdoptOrphans(Scene& scene);

  // For the world's parts.
  /// Builds the marked records, in registration order: colliders, then bodies, then filters
  /// (after a change of the layer matrix), then joints.
  void Flush();
  /// Something waits for Flush.
  bool Pending() const { return pending_; }
  void MarkCollider(ColliderRecord& collider);
  void MarkBody(BodyRecord& body);
  void MarkJoint(JointRecord& joint);
  /// The joints waiting for their bodies may be made now.
  void MarkJointsWaiting() { pending_ = pending_ || !markedJoints_.empty(); }
  /// Every record's filter must be worked out again from the layer matrix.
  void MarkFilters();
  /// The bodies' write-back order changed (a body came or moved to another parent).
  void MarkOrder() { orderDirty_ = true; }
  /// Puts the bodies parents first (each after those of smaller depth, otherwise as before).
  void SortBodies();

  /// The body of this world a collider belongs to: the nearest at or above its object.
  BodyRecord* FindBodyFor(const Collider& collider) const;
  ColliderRecord* FindCollider(std::uint32_t serial) const;
  /// The record of `rigidbody` when it is registered with this world, else null.
  BodyRecord* RecordOf(const Rigidbody& rigidbody) const;
  ColliderRecord* RecordOf(const Collider& collider) const;

  /// Parents before children.
  const std::vector<std::unique_ptr<BodyRecord>>& Bodies() const { return bodies_; }
  /// In registration order.
  const std::vector<std::unique_ptr<ColliderRecord>>& Colliders() const { return colliders_; }
  const std::vector<std::unique_ptr<JointRecord>>& Joints() const { return joints_; }

 private:
  /// Marks the colliders at and below `rigidbody`'s object that may belong to it now, down to
  /// the objects with a body of their own.
  void MarkCollidersBelow(const Rigidbody& rigidbody);

  StructureBuilder& builder_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<ColliderRecord*> bySerial_;
  std::uint32_t nextSerial_ = 1;  // bodies and colliders
  std::uint32_t nextJointSerial_ = 1;
  std::vector<ColliderRecord*> markedColliders_;
  std::vector<BodyRecord*> markedBodies_;
  std::vector<JointRecord*> markedJoints_;
  bool pending_ = false;
  bool filtersDirty_ = false;
  bool orderDirty_ = false;
};

}  // namespace engine
