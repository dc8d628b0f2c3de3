#pragma once
#include <memory>

class btRigidBody;
class btTypedConstraint;

namespace engine {

class CharacterJoint;

/// The Bullet constraint for `joint` between its own body `a` and `b` (the connected body, or
/// Bullet's fixed body), with the two bodies' present poses as its rest pose: a cone-twist
/// constraint, or a hinge about the twist axis when both swing limits are under 3 degrees.
std::unique_ptr<btTypedConstraint> MakeJointConstraint(const CharacterJoint& joint, btRigidBody& a, btRigidBody& b);

}  // namespace engine
