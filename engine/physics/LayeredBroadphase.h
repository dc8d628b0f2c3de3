#pragma once
// The broadphase of a physics world. Internal to engine/physics.
#include <array>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

class LayerMatrix;

/// Bullet's broadphase keeps every object in one tree (two, moving and resting), so a sight
/// sphere that moves searches the other sight spheres, the chasers and the tiles for pairs its
/// layer can never make, and a ray for the tiles walks past every body. This one keeps a
/// bounding-volume tree per layer and kind (static colliders apart from bodies and their
/// triggers; bodies whose colliders sit on several layers in a tree of their own): a moved
/// object looks for pairs only in the trees whose layers meet its own in the collision matrix
/// (two static trees never), and a ray with a layer mask walks only the trees of those layers.
/// The pair filter still decides each pair, so the pairs found are those Bullet's broadphase
/// would give, found in another order. An object whose layers change moves to its new tree at
/// its next bounds update (or when its proxy is made again).
class LayeredBroadphase final : public btBroadphaseInterface {
 public:
  LayeredBroadphase() = default;
  ~LayeredBroadphase() override;
  LayeredBroadphase(const LayeredBroadphase&) = delete;
  LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

  /// The collision matrix that says which trees meet; until it is given, all do. `layers` must
  /// outlive the broadphase's use.
  void UseLayers(const LayerMatrix& layers) { layers_ = &layers; }

  /// A ray through the trees that may hold objects on `layerMask` only (as `rayTest` otherwise).
  void RayTestLayers(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                     std::uint32_t layerMask);

  /// For tests: the tree `proxy` sits in (layer * 2 for bodies and their triggers, + 1 for
  /// static colliders; kMixedTree for a body on several layers), and the number of trees in use.
  int TreeOf(const btBroadphaseProxy& proxy) const;
  int TreesInUse() const { return static_cast<int>(used_.size()); }

  // Bullet's broadphase interface.
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

  static constexpr int kMixedSlot = 32;  // in place of a layer: bodies on several (or objects not ours)
  static constexpr int kMixedTree = 2 * kMixedSlot;

 private:
  struct Proxy;
  static constexpr int kTrees = 2 * (kMixedSlot + 1);

  static int TreeFor(const btBroadphaseProxy& proxy);
  bool TreesMeet(int a, int b) const;
  void Insert(Proxy& proxy, int tree);
  void Remove(Proxy& proxy);
  /// Adds the pairs of `proxy`'s leaf with the leaves of every tree that meets its own.
  void FindPairsOf(Proxy& proxy);
  /// Walks the ray through the trees of `layerMask`'s layers (and the mixed ones).
  void RayThrough(std::uint32_t layerMask, const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                  const btVector3& aabbMin, const btVector3& aabbMax);

  std::array<btDbvt, kTrees> trees_;
  std::vector<int> used_;  // trees with leaves, in ascending order
  btHashedOverlappingPairCache pairs_;
  const LayerMatrix* layers_ = nullptr;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
  int lastId_ = 0;
  int leafChanges_ = 0;    // leaves placed or grown since the last pass over the pairs
  int cleanupCursor_ = 0;  // where that pass goes on
};

}  // namespace engine
