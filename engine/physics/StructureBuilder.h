#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vec.h"

class btCollisionShape;

namespace engine {

class LayerMatrix;
class PhysicsRegistry;
struct BodyRecord;
struct BulletContext;
struct ColliderRecord;
struct JointRecord;

/// Turns the records the registry marked into Bullet objects: which body a collider belongs to
/// and in what role, the shape of each body (one part's shape or a compound), the objects of
/// static and trigger colliders, the joints, and each body's kind, mass and gravity. Each call
/// touches only the records it is given (and marks those it changes for the registry).
/// Internal to engine/physics.
class StructureBuilder {
 public:
  StructureBuilder(BulletContext& bullet, const LayerMatrix& layers, PhysicsRegistry& registry);
  ~StructureBuilder();

  /// Works out the collider's body and role and builds its shape and object when they changed.
  void Resolve(ColliderRecord& collider);
  /// Takes the collider out of its body or the world, as if unregistered; its shape stays.
  void Detach(ColliderRecord& collider);
  /// Builds the body's shape from its parts and makes its Bullet body when it has none.
  void RebuildBody(BodyRecord& body);
  /// Takes the constraint down and makes it again when both bodies are in the world.
  void RebuildJoint(JointRecord& joint);
  /// Takes down the joints on `body`; they wait to be made again.
  void DropJointsOf(const BodyRecord& body);
  /// Takes the joint's constraint out of the world.
  void DropJoint(JointRecord& joint);
  /// Gives the Bullet body the component's kind, mass and gravity when they changed (a change of
  /// kind takes it out of the world and back in), and adds a body that waited outside.
  void ApplyBodySettings(BodyRecord& body);
  /// The collider's layer changed: its filter and its pairs follow.
  void RefreshLayer(ColliderRecord& collider, int layer);
  /// Every filter from the layer matrix again, after a change of the matrix.
  void RefreshFilters();
  /// Swaps the shape of a static or trigger collider in place for a new size.
  void ReshapeOwnObject(ColliderRecord& collider);
  /// Puts the collider's object into the world when it has a finite pose now.
  void AddToBullet(ColliderRecord& collider);
  void RemoveFromBullet(BodyRecord& body);
  /// Takes a shape out of use; it is deleted at the end of the next Flush, once no body uses it.
  void Retire(std::unique_ptr<btCollisionShape> shape);
  /// Deletes the retired shapes.
  void EndFlush();

  /// Metres per second squared, for every dynamic body with gravity on.
  void SetGravity(Vec3 gravity);
  Vec3 Gravity() const { return gravity_; }

 private:
  void PlaceOwnObject(ColliderRecord& collider);
  void AddToBullet(BodyRecord& body);
  /// Puts the body at its recorded pose, awake as its kind wants (kinematic ones never sleep).
  void PlaceAtPose(BodyRecord& body);
  void RefreshBodyFilter(BodyRecord& body);

  BulletContext& bullet_;
  const LayerMatrix& layers_;
  PhysicsRegistry& registry_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  /// Shapes taken out of bodies, kept until those bodies have been rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
};

}  // namespace engine
