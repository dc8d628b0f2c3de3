#include "engine/physics/MeshCollider.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "engine/platform/Log.h"

namespace engine {

namespace {
// Bullet inflates hulls by their margin; its default of 0.04 would make small clothing pieces
// visibly fat.
constexpr float kHullMargin = 0.01f;
}  // namespace

ShapeSignature MeshCollider::Signature(Vec3 scale) const {
  std::uint32_t hash = 2166136261u;  // FNV-1a over the points' bit patterns
  for (const Vec3& p : points) {
    for (int i = 0; i < 3; ++i) hash = (hash ^ Bits(p[i])) * 16777619u;
  }
  return {4, static_cast<std::uint32_t>(points.size()), hash, Bits(scale.x), Bits(scale.y), Bits(scale.z)};
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vec3 scale) const {
  auto hull = std::make_unique<btConvexHullShape>();
  for (const Vec3& p : points) {
    const Vec3 s = p * scale;
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) {
      Log::Warning("mesh collider on '" + gameObject().name + "' has a non-finite point; it collides with nothing");
      return nullptr;
    }
    hull->addPoint(btVector3(s.x, s.y, s.z), false);
  }
  if (points.empty()) {
    Log::Warning("mesh collider on '" + gameObject().name + "' has no points; it collides with nothing");
    return nullptr;
  }
  hull->setMargin(kHullMargin);
  // Keeping only the hull's corners makes every support query cheaper; a flat or repeated set
  // has no solid hull, so it stays as given.
  if (points.size() >= 4) {
    hull->optimizeConvexHull();
    if (hull->getNumPoints() == 0) {
      for (const Vec3& p : points) hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
    }
  }
  hull->recalcLocalAabb();
  return hull;
}

}  // namespace engine
