/*
 * Turns the authored radius and the object's scale into a Bullet sphere, and into a signature that
 * changes with either, which tells the caller when to build again.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine {

float SphereCollider::WorldRadius(Vec3 scale) const {
  // Sign is dropped: scale (1, -3, 2) gives 3.
  const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return SafeLength(radius, "sphere radius") * largest;
}

ShapeSignature SphereCollider::Signature(Vec3 scale) const { return {1, Bits(radius), Bits(scale.x), Bits(scale.y), Bits(scale.z)}; }

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vec3 scale) const {
  return std::make_unique<btSphereShape>(std::max(WorldRadius(scale), kMinimumExtent));
}

}  // namespace engine
