#pragma once
#include <memory>

#include <LinearMath/btTransform.h>

class btCollisionShape;
class btRigidBody;

namespace engine {

struct BodyRecord;
struct ColliderRecord;

/// The collider's frame (its object's pose moved by its centre) relative to its body's object,
/// in world units along the object's axes. Reads both records' poses.
btTransform FrameInBodyObject(const ColliderRecord& part, const BodyRecord& body);

/// The shape a body is made of, and where its frame (the centre of mass) sits in its object.
struct BodyShape {
  btCollisionShape* shape = nullptr;
  /// The compound or empty shape made for the body; null when it takes its one part's shape.
  std::unique_ptr<btCollisionShape> owned;
  btTransform objectToBody = btTransform::getIdentity();
};

/// Puts a body's solid parts together, in serial order: one collider on the body's own object
/// lends its shape, centred on it; anything else becomes a compound around the parts'
/// volume-weighted centre. Reads the parts' poses and writes their compound index and frame.
BodyShape BuildBodyShape(BodyRecord& body);

/// Lets a fast body sweep between steps, so it cannot pass through a thin tile (`solid` false:
/// a body of triggers only, which has nothing to sweep).
void SetContinuousCollision(btRigidBody& body, bool solid);

}  // namespace engine
