#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsLink.h"

namespace engine {

class Rigidbody;
struct JointRecord;

/// Joins the Rigidbody on its object to `connectedBody` (a bone to its parent bone) with limits
/// on twist about `axis` and on swing away from it, as a ragdoll's shoulders, hips and knees
/// need. The joint takes the two bodies' relative pose when it is made as its rest pose. With
/// both swing limits under a few degrees it becomes a hinge about `axis` (knees, elbows). The
/// authored values are read when the joint is made: when it goes live, or when one of its bodies
/// changes its colliders.
/// Registers with the scene's PhysicsWorld while live.
class CharacterJoint final : public Component {
 public:
  ~CharacterJoint() override;

  // Authored
  /// The body this one hangs from; null joins it to its place in the world.
  Ref<Rigidbody> connectedBody;
  /// Where the joint sits, in this object's local space.
  Vec3 anchor{0.0f};
  /// The twist axis, in this object's local space.
  Vec3 axis{1.0f, 0.0f, 0.0f};
  /// The axis of the first swing limit, in this object's local space (made perpendicular to
  /// `axis`).
  Vec3 swingAxis{0.0f, 1.0f, 0.0f};
  /// Twist range about `axis`, degrees; a positive twist turns this body about +axis relative
  /// to the connected one.
  float lowTwistLimit = -20.0f;
  float highTwistLimit = 70.0f;
  /// Swing about `swingAxis`, degrees either way.
  float swing1Limit = 40.0f;
  /// Swing about the third axis (axis x swingAxis), degrees either way.
  float swing2Limit = 40.0f;
  /// Lets the two joined bodies collide with each other.
  bool enableCollision = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsRegistry;  // writes the link
  void Leave();

  PhysicsLink<JointRecord> link_;
};

}  // namespace engine
