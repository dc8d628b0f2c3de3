#pragma once
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// One point where two solid colliders touch, as the receiver of the contact sees it.
struct ContactPoint {
  /// World position, halfway between the two surfaces.
  Vec3 point{0.0f};
  /// Unit vector from the other collider towards the receiver: the way the receiver is pushed.
  Vec3 normal{0.0f, 1.0f, 0.0f};
  /// Distance between the surfaces in world units; negative while they overlap.
  float separation = 0.0f;
};

/// A solid contact as its receiver sees it (`OnCollisionEnter`). `collider` is the OTHER side.
/// The pointers are valid during the callback only.
struct Collision {
  Collider* collider = nullptr;
  /// The other collider's own object (not its body's), so a bone on its own layer reads as such.
  GameObject* gameObject = nullptr;
  /// The body the other collider belongs to; null for a static collider.
  Rigidbody* rigidbody = nullptr;
  std::vector<ContactPoint> contacts;
  /// The other body's velocity minus the receiver's, in world units per second, as they were
  /// before the step that made the contact.
  Vec3 relativeVelocity{0.0f};
};

}  // namespace engine
