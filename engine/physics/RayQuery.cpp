#include "engine/physics/RayQuery.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "engine/physics/PhysicsRecords.h"

namespace engine {

namespace {

/// The closest hit on the allowed layers, one collider at a time (compound children included).
struct ClosestHit final : btCollisionWorld::RayResultCallback {
  ClosestHit(std::uint32_t mask, bool triggers) : layerMask(mask), hitTriggers(triggers) {}
  std::uint32_t layerMask;
  bool hitTriggers;
  ColliderRecord* collider = nullptr;
  btVector3 normal{0, 1, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const auto* record = static_cast<const ObjectRecord*>(object->getUserPointer());
    if (!record || (record->filter.layerBits & layerMask) == 0) return false;
    return hitTriggers || !record->filter.trigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Bullet names a compound's child in the triangle index of the shape info.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* hit = ColliderOf(result.m_collisionObject, child);
    if (!hit || (hit->filter.layerBits & layerMask) == 0 || result.m_hitFraction >= m_closestHitFraction) {
      return m_closestHitFraction;
    }
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    collider = hit;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
  }
};

}  // namespace

std::optional<RayQueryHit> CastClosestRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                          std::uint32_t layerMask, bool hitTriggers) {
  ClosestHit callback(layerMask, hitTriggers);
  world.rayTest(from, to, callback);
  if (!callback.collider) return std::nullopt;
  return RayQueryHit{callback.collider, callback.m_closestHitFraction, callback.normal};
}

}  // namespace engine
