/*
 * Decides which pairs Bullet may collide, first per object in the broadphase, then per child shape
 * inside compounds. Both stages read the filter stored in the records behind Bullet's user
 * pointers.
 */
#include "engine/physics/CollisionFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/PhysicsRecords.h"

namespace engine {

namespace {

const ObjectRecord* RecordOf(const btBroadphaseProxy* proxy) {
  return static_cast<const ObjectRecord*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

// Both sides must agree: layer bits 1 and 2 meet only if the first's mask contains 2 and the
// second's contains 1.
bool LayersMeet(const FilterInfo& a, const FilterInfo& b) {
  return (a.collidesWith & b.layerBits) != 0 && (b.collidesWith & a.layerBits) != 0;
}

/// The shapes of our colliders point back to their records.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  const auto* a = static_cast<const ObjectRecord*>(s0->getUserPointer());
  const auto* b = static_cast<const ObjectRecord*>(s1->getUserPointer());
  // A shape without a record is let through.
  return !a || !b || LayersMeet(a->filter, b->filter);
}

}  // namespace

bool PairAllowed(const FilterInfo& a, const FilterInfo& b) {
  if (!a.body && !b.body) return false;  // two static colliders never meet
  // Both null was ruled out above, so equality here means one shared body.
  if (a.body == b.body) return false;    // nor do the colliders of one body
  return LayersMeet(a, b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const bool groups = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                      (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  if (!groups) return false;
  const ObjectRecord* r0 = RecordOf(p0);
  const ObjectRecord* r1 = RecordOf(p1);
  // Objects without a record pass on the group test alone.
  return !r0 || !r1 || PairAllowed(r0->filter, r1->filter);
}

void InstallChildPairFilter() {
  // Bullet uses separate hooks for compound against single shape and compound against compound, so
  // both are set.
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

}  // namespace engine
