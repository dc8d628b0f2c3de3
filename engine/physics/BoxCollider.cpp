/*
 * Sizes a box from its authored edges and the object's scale, and describes the same inputs as a
 * signature.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace engine {

Vec3 BoxCollider::WorldSize(Vec3 scale) const {
  return {SafeLength(size.x, "box size") * std::fabs(scale.x), SafeLength(size.y, "box size") * std::fabs(scale.y),
          SafeLength(size.z, "box size") * std::fabs(scale.z)};
}

ShapeSignature BoxCollider::Signature(Vec3 scale) const {
  // The leading 2 differs from the capsule's 3, so the two kinds never share a signature.
  return {2, Bits(size.x), Bits(size.y), Bits(size.z), Bits(scale.x), Bits(scale.y), Bits(scale.z)};
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vec3 scale) const {
  // Bullet takes half extents: an edge of 2 at scale -3 becomes 6, then 3.
  const Vec3 half = glm::max(WorldSize(scale) * 0.5f, Vec3(kMinimumExtent));
  return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

}  // namespace engine
