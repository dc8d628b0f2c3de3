#include "engine/physics/TriggerOverlap.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/PhysicsRecords.h"

namespace engine {

namespace {

/// One of our trigger colliders: its own object, which takes part in no contact response.
bool IsTrigger(const btCollisionObject& object) {
  if (object.hasContactResponse()) return false;
  const auto* record = static_cast<const ObjectRecord*>(object.getUserPointer());
  return record && record->kind == RecordKind::Collider &&
         static_cast<const ColliderRecord*>(record)->role == ColliderRole::Trigger;
}

/// What a sphere's bounds alone say about its overlap with `other`: a sight sphere mostly holds
/// a body's part whole or lies clear of it, and only a part across its surface needs GJK. A
/// sphere's core is its centre and its margin its radius, so the two overlap (cores closer than
/// the margins) exactly when the other shape with its margin comes nearer the centre than the
/// radius; the other's bounds hold that shape.
enum class SphereVerdict { Inside, Clear, Unsure };

SphereVerdict SphereAgainstBounds(const btSphereShape& sphere, const btTransform& atSphere, const btConvexShape& other,
                                  const btTransform& atOther) {
  btVector3 lo;
  btVector3 hi;
  other.getAabb(atOther, lo, hi);
  const btVector3 c = atSphere.getOrigin();
  const btScalar r = sphere.getRadius();
  btVector3 nearest;
  btVector3 farthest;
  for (int axis = 0; axis < 3; ++axis) {
    nearest[axis] = btMax(lo[axis], btMin(c[axis], hi[axis]));
    farthest[axis] = c[axis] - lo[axis] > hi[axis] - c[axis] ? lo[axis] : hi[axis];
  }
  if ((nearest - c).length2() >= r * r) return SphereVerdict::Clear;
  if ((farthest - c).length2() < r * r) return SphereVerdict::Inside;
  return SphereVerdict::Unsure;
}

}  // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1) {}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
  if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

bool TriggerOverlapAlgorithm::Overlap(const btConvexShape& a, const btTransform& atA, const btConvexShape& b,
                                      const btTransform& atB) {
  const bool sphereA = a.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
  if (sphereA || b.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const SphereVerdict verdict = sphereA ? SphereAgainstBounds(static_cast<const btSphereShape&>(a), atA, b, atB)
                                          : SphereAgainstBounds(static_cast<const btSphereShape&>(b), atB, a, atA);
    if (verdict != SphereVerdict::Unsure) return verdict == SphereVerdict::Inside;
  }
  // GJK on the shapes without their margins, as Bullet's own convex pairs: they overlap when the
  // cores come closer than the two margins, or meet.
  btGjkEpaSolver2::sResults result;
  const btVector3 guess = atB.getOrigin() - atA.getOrigin();
  const btVector3 start = guess.fuzzyZero() ? btVector3(1, 0, 0) : guess;
  if (btGjkEpaSolver2::Distance(&a, atA, &b, atB, start, result)) {
    return result.distance < a.getMarginNonVirtual() + b.getMarginNonVirtual();
  }
  if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  // GJK gave up (degenerate shapes): the full depth search decides.
  return btGjkEpaSolver2::Penetration(&a, atA, &b, atB, start, result);
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                               btManifoldResult* resultOut) {
  if (!manifold_) manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
  resultOut->setPersistentManifold(manifold_);
  manifold_->clearManifold();
  const auto& a = *static_cast<const btConvexShape*>(body0->getCollisionShape());
  const auto& b = *static_cast<const btConvexShape*>(body1->getCollisionShape());
  if (!Overlap(a, body0->getWorldTransform(), b, body1->getWorldTransform())) return;
  // Where and how deep do not matter to a trigger; the point only has to say "overlapping".
  constexpr btScalar kOverlapDepth = -0.001f;
  resultOut->addContactPoint(btVector3(0, 1, 0), body1->getWorldTransform().getOrigin(), kOverlapDepth);
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (manifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* EngineDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                      const btCollisionObjectWrapper* body1,
                                                      btPersistentManifold* sharedManifold,
                                                      ebtDispatcherQueryType queryType) {
  const bool trigger = IsTrigger(*body0->getCollisionObject()) || IsTrigger(*body1->getCollisionObject());
  if (!trigger || sharedManifold || queryType != BT_CONTACT_POINT_ALGORITHMS ||
      !body0->getCollisionShape()->isConvex() || !body1->getCollisionShape()->isConvex()) {
    return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, queryType);
  }
  // The dispatcher's pool hands out blocks the size of its largest algorithm.
  static_assert(sizeof(TriggerOverlapAlgorithm) <= sizeof(btConvexConvexAlgorithm));
  btCollisionAlgorithmConstructionInfo info;
  info.m_dispatcher1 = this;
  info.m_manifold = nullptr;
  void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
  return new (memory) TriggerOverlapAlgorithm(info, body0, body1);
}

}  // namespace engine
