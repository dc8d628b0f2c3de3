#include "engine/physics/BodyShape.h"

#include <algorithm>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Box volume serves as the part's weight; the floor keeps a flat shape's weight above zero.
float AabbVolume(const btCollisionShape& shape) {
  btVector3 lo;
  btVector3 hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 size = hi - lo;
  return std::max(size.x() * size.y() * size.z(), 1e-9f);
}

/// The middle of a shape's bounds in its own frame. Primitives sit on their frame; a hull of
/// points that lie to one side of their origin (a helmet made about the head's bone) does not.
btVector3 ShapeMiddle(const btCollisionShape& shape) {
  btVector3 lo;
  btVector3 hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  return (lo + hi) * 0.5f;
}

// Below this (world units) a shape counts as sitting on its frame.
constexpr float kOffCentre = 1e-4f;

}  // namespace

// Scales and rotates the centre offset into the world, then undoes the body's rotation: an
// unrotated body at x = 2 sees a part centred at x = 5 at x = 3.
btTransform FrameInBodyObject(const ColliderRecord& part, const BodyRecord& body) {
  const Vec3 centre = part.pose.position + Rotate(part.pose.rotation, part.collider->center * part.pose.scale);
  const Quat toBody = glm::inverse(body.pose.rotation);
  return bullet::ToBt(Rotate(toBody, centre - body.pose.position), glm::normalize(toBody * part.pose.rotation));
}

BodyShape BuildBodyShape(BodyRecord& body) {
  std::sort(body.parts.begin(), body.parts.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
  BodyShape result;
  // A body turns about its centre of mass, and Bullet takes the shape's inertia about the middle
  // of its bounds: the two must agree, or an off-centre hull spins far too easily about a point
  // outside itself and wobbles and rolls where it lands instead of lying still.
  if (body.parts.size() == 1 && &body.parts.front()->collider->gameObject() == &body.rigidbody->gameObject() &&
      ShapeMiddle(*body.parts.front()->shape).length() < kOffCentre) {
    ColliderRecord& part = *body.parts.front();
    part.pose = body.pose;
    part.childIndex = -1;
    part.inBody = btTransform::getIdentity();
    result.shape = part.shape.get();
    result.objectToBody = FrameInBodyObject(part, body);
    return result;
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts.size()));
  std::vector<btTransform> frames;
  btVector3 centre(0, 0, 0);
  float volume = 0.0f;
  for (ColliderRecord* part : body.parts) {
    part->pose = ReadWorldPose(part->collider->transform());
    frames.push_back(FrameInBodyObject(*part, body));
    const float v = AabbVolume(*part->shape);
    centre += frames.back() * ShapeMiddle(*part->shape) * v;
    volume += v;
  }
  if (volume > 0.0f) centre /= volume;
  result.objectToBody = btTransform(btQuaternion::getIdentity(), centre);
  for (std::size_t i = 0; i < body.parts.size(); ++i) {
    btTransform child = frames[i];
    child.setOrigin(child.getOrigin() - centre);
    body.parts[i]->inBody = child;
    body.parts[i]->childIndex = static_cast<int>(i);
    compound->addChildShape(child, body.parts[i]->shape.get());
  }
  result.shape = compound.get();
  result.owned = std::move(compound);
  return result;
}

void SetContinuousCollision(btRigidBody& body, bool solid) {
  btVector3 lo;
  btVector3 hi;
  body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = (hi - lo) * 0.5f;
  // Half extents 1, 0.5 and 0.1 give threshold 0.1 and radius 0.09; a zero threshold turns
  // Bullet's sweep off.
  const float smallest = std::max(std::min({extent.x(), extent.y(), extent.z()}), 0.01f);
  body.setCcdMotionThreshold(solid ? smallest : 0.0f);
  body.setCcdSweptSphereRadius(smallest * 0.9f);
}

}  // namespace engine
