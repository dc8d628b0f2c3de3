/*
 * Builds a Bullet capsule along one local axis from authored radius, height and scale. WorldExtent
 * settles the axis and world sizes first, and BuildShape converts them to Bullet's measure.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/platform/Log.h"

namespace engine {

CapsuleCollider::Extent CapsuleCollider::WorldExtent(Vec3 scale) const {
  int axis = direction;
  if (axis < 0 || axis > 2) {
    Log::Warning("capsule direction must be 0, 1 or 2; using 1 (y)");
    axis = 1;
  }
  const Vec3 s = glm::abs(scale);
  // Taking the larger crosswise scale keeps the section round. With radius 0.5, height 2, axis y
  // and scale (1, 2, 3), r is 1.5 and h is 4, leaving a straight part of 1.
  const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  const float r = SafeLength(radius, "capsule radius") * across;
  const float h = SafeLength(height, "capsule height") * s[axis];
  return {r, std::max(h, 2.0f * r), axis};
}

ShapeSignature CapsuleCollider::Signature(Vec3 scale) const {
  return {3, Bits(radius), Bits(height), static_cast<std::uint32_t>(direction), Bits(scale.x), Bits(scale.y),
          Bits(scale.z)};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vec3 scale) const {
  const Extent e = WorldExtent(scale);
  // Only the radius handed to Bullet is floored; the straight part is worked out from the
  // unfloored one.
  const float r = std::max(e.radius, kMinimumExtent);
  // Bullet measures the straight part only, between the centres of the two ends.
  const float straight = std::max(e.height - 2.0f * e.radius, 0.0f);
  if (e.axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
  if (e.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
  return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace engine
