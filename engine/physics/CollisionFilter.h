#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

struct FilterInfo;

/// Whether two of our objects may meet: at least one belongs to a body, not both to the same one,
/// and each one's layers meet the other's in the collision matrix.
bool PairAllowed(const FilterInfo& a, const FilterInfo& b);

/// The broadphase filter of a world's pair cache: the rules of PairAllowed instead of Bullet's
/// group rules, so kinematic-kinematic and kinematic-static pairs are kept.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

/// Applies the collision matrix between the children of bodies made of several colliders too
/// (Bullet asks per child pair, through a process-wide hook), so each collider's own layer counts.
/// Safe to call more than once.
void InstallChildPairFilter();

}  // namespace engine
