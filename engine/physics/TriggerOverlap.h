#pragma once
// The narrow phase of trigger pairs. Internal to engine/physics.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

namespace engine {

/// A trigger only needs to know whether it overlaps the other collider this step, never how deep
/// or where: one contact point of negative distance when the two convex shapes (with their
/// margins) overlap now, none otherwise. A deep overlap (a body standing inside a zone) then costs
/// one GJK run instead of GJK with an expanding-polytope depth search every step, and a trigger
/// keeps no points from earlier steps.
class TriggerOverlapAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1);
  ~TriggerOverlapAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;  // triggers are never swept
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  /// Whether the two convex shapes at these poses overlap, margins included.
  static bool Overlap(const btConvexShape& a, const btTransform& atA, const btConvexShape& b, const btTransform& atB);

 private:
  btPersistentManifold* manifold_ = nullptr;
};

/// Bullet's dispatcher, but a pair of one of our triggers and a convex shape, not inside a
/// compound, gets the overlap test above.
class EngineDispatcher final : public btCollisionDispatcher {
 public:
  explicit EngineDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {}
  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) override;
};

}  // namespace engine
