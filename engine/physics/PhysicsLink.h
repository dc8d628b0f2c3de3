#pragma once
// What a physics component keeps of its membership in a world. Internal to engine/physics.
#include "engine/math/Vec.h"

namespace engine {

class PhysicsRegistry;

/// A physics component's place in a world: the registry it joined and the record kept for it,
/// both null while it is not registered. Only the registry writes it.
template <class Record>
struct PhysicsLink {
  PhysicsRegistry* registry = nullptr;
  Record* record = nullptr;
};

/// A rigid body's motion while it has no Bullet body: handed to the Bullet body when it is made
/// and taken back when the body leaves its world, so a body that comes back carries on.
struct CarriedMotion {
  Vec3 velocity{0.0f};         // m/s
  Vec3 angularVelocity{0.0f};  // rad/s
  Vec3 pendingImpulse{0.0f};   // N s
  Vec3 pendingTorqueImpulse{0.0f};
};

}  // namespace engine
