#include "engine/physics/RayQuery.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "engine/physics/BulletContext.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/FiniteCheck.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/platform/Log.h"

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

/// Hands each object whose bounds the ray crosses to Bullet's test of the ray against its shape.
struct RayThroughObjects final : btBroadphaseRayCallback {
  RayThroughObjects(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : results(result) {
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    // What the trees' slab tests take: the inverse of the unit direction (a huge number along an
    // axis the ray does not move on), the signs of that inverse, and the ray's length.
    const btVector3 direction = (to - from).normalized();
    for (int axis = 0; axis < 3; ++axis) {
      m_rayDirectionInverse[axis] = direction[axis] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[axis];
      m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f ? 1u : 0u;
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (results.m_closestHitFraction == 0.0f) return false;  // nothing can come nearer
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (results.needsCollision(object->getBroadphaseHandle())) {
      btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(), object->getWorldTransform(), results);
    }
    return true;
  }

  btCollisionWorld::RayResultCallback& results;
  btTransform fromPose;
  btTransform toPose;
};

}  // namespace

std::optional<RayQueryHit> CastClosestRay(BulletContext& bullet, const btVector3& from, const btVector3& to,
                                          std::uint32_t layerMask, bool hitTriggers) {
  ClosestHit callback(layerMask, hitTriggers);
  RayThroughObjects ray(from, to, callback);
  bullet.broadphase.RayTestLayers(from, to, ray, layerMask);
  if (!callback.collider) return std::nullopt;
  return RayQueryHit{callback.collider, callback.m_closestHitFraction, callback.normal};
}

bool RayAcceptable(const Ray& ray, float maxDistance) {
  if (Finite(ray.origin) && Finite(ray.direction) && glm::length(ray.direction) >= 1e-12f && !std::isnan(maxDistance)) return true;
  Log::Warning("ray cast refused: its origin and direction must be finite, its direction non-zero, its length a number");
  return false;
}

std::optional<RaycastHit> CastRayInto(BulletContext& bullet, const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                      QueryTriggers queryTriggers) {
  using bullet::ToBt;
  using bullet::ToVec3;
  // A ray "without limit" ends this far past the farthest bounds of the world (world units).
  constexpr float kUnboundedRayMargin = 1.0f;
  btDiscreteDynamicsWorld& world = bullet.world;
  if (world.getNumCollisionObjects() == 0) return std::nullopt;

  const Vec3 direction = glm::normalize(ray.direction);
  // Bullet needs an end point it can do arithmetic with: no farther than just past the farthest
  // corner of the world's bounds (a length of infinity or the largest float means no limit).
  btVector3 lo;
  btVector3 hi;
  bullet.broadphase.getBroadphaseAabb(lo, hi);
  const Vec3 centre = ToVec3((lo + hi) * 0.5f);
  const float reach = glm::length(ray.origin - centre) + glm::length(ToVec3(hi - lo)) * 0.5f + kUnboundedRayMargin;
  if (!std::isfinite(reach)) return std::nullopt;
  const float length = std::min(maxDistance, reach);
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + direction * length);
  const std::optional<RayQueryHit> found = CastClosestRay(bullet, from, to, layerMask, queryTriggers == QueryTriggers::Collide);
  if (!found) return std::nullopt;

  RaycastHit hit;
  hit.point = ToVec3(from.lerp(to, found->fraction));
  hit.distance = found->fraction * length;
  hit.normal = found->normal.length2() > 0.0f ? ToVec3(found->normal.normalized()) : -direction;
  hit.collider = found->collider->collider;
  hit.rigidbody = found->collider->body ? found->collider->body->rigidbody : nullptr;
  return hit;
}

}  // namespace engine
