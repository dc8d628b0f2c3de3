#include "engine/physics/LayeredBroadphase.h"

#include <algorithm>
#include <bit>

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

namespace {

/// How far a moving leaf's bounds reach past its object's, world units: an object that moves
/// less than this since its leaf was placed searches for no pairs.
constexpr btScalar kLeafMargin = 0.05f;

/// One pair in this many is checked for parting each step that some leaf changed.
constexpr int kCleanupShare = 10;

/// A tree's leaf overlapping the leaf being placed makes a pair.
struct PairCollector final : btDbvt::ICollide {
  explicit PairCollector(btOverlappingPairCache& cache) : pairs(cache) {}
  btOverlappingPairCache& pairs;
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    if (a == b) return;
    pairs.addOverlappingPair(static_cast<btBroadphaseProxy*>(a->data), static_cast<btBroadphaseProxy*>(b->data));
  }
};

struct LeafVisitor final : btDbvt::ICollide {
  explicit LeafVisitor(btBroadphaseRayCallback& ray) : rayCallback(&ray) {}
  explicit LeafVisitor(btBroadphaseAabbCallback& box) : boxCallback(&box) {}
  btBroadphaseRayCallback* rayCallback = nullptr;
  btBroadphaseAabbCallback* boxCallback = nullptr;
  void Process(const btDbvtNode* leaf) override {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    if (rayCallback) rayCallback->process(proxy);
    else boxCallback->process(proxy);
  }
};

}  // namespace

struct LayeredBroadphase::Proxy final : btBroadphaseProxy {
  using btBroadphaseProxy::btBroadphaseProxy;
  btDbvtNode* leaf = nullptr;
  int tree = 0;
};

LayeredBroadphase::~LayeredBroadphase() = default;  // the world takes its objects out first

int LayeredBroadphase::TreeFor(const btBroadphaseProxy& proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
  const auto* record = object ? static_cast<const ObjectRecord*>(object->getUserPointer()) : nullptr;
  if (!record) return 2 * kMixedSlot;
  const std::uint32_t bits = record->filter.layerBits;
  const int slot = std::has_single_bit(bits) ? std::countr_zero(bits) : kMixedSlot;
  const bool still = record->kind == RecordKind::Collider && !record->filter.body;
  return 2 * slot + (still ? 1 : 0);
}

bool LayeredBroadphase::TreesMeet(int a, int b) const {
  if ((a & 1) && (b & 1)) return false;  // two static colliders never pair
  const int slotA = a / 2;
  const int slotB = b / 2;
  if (slotA == kMixedSlot || slotB == kMixedSlot || !layers_) return true;
  return layers_->Collide(slotA, slotB);
}

int LayeredBroadphase::TreeOf(const btBroadphaseProxy& proxy) const { return static_cast<const Proxy&>(proxy).tree; }

void LayeredBroadphase::Insert(Proxy& proxy, int tree) {
  btDbvt& dbvt = trees_[static_cast<std::size_t>(tree)];
  if (dbvt.empty()) used_.insert(std::lower_bound(used_.begin(), used_.end(), tree), tree);
  proxy.tree = tree;
  proxy.leaf = dbvt.insert(btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax), &proxy);
  FindPairsOf(proxy);
}

void LayeredBroadphase::Remove(Proxy& proxy) {
  btDbvt& dbvt = trees_[static_cast<std::size_t>(proxy.tree)];
  dbvt.remove(proxy.leaf);
  proxy.leaf = nullptr;
  if (dbvt.empty()) used_.erase(std::find(used_.begin(), used_.end(), proxy.tree));
}

void LayeredBroadphase::FindPairsOf(Proxy& proxy) {
  PairCollector collector(pairs_);
  for (int tree : used_) {
    if (!TreesMeet(proxy.tree, tree)) continue;
    btDbvt& dbvt = trees_[static_cast<std::size_t>(tree)];
    dbvt.collideTTpersistentStack(dbvt.m_root, proxy.leaf, collector);
  }
  ++leafChanges_;
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* /*dispatcher*/) {
  auto* proxy = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  proxy->m_uniqueId = ++lastId_;
  Insert(*proxy, TreeFor(*proxy));
  return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<Proxy*>(absproxy);
  Remove(*proxy);
  pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
  delete proxy;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* /*dispatcher*/) {
  auto& proxy = static_cast<Proxy&>(*absproxy);
  proxy.m_aabbMin = aabbMin;
  proxy.m_aabbMax = aabbMax;
  const int tree = TreeFor(proxy);
  if (tree != proxy.tree) {
    // Its layers changed (a collider of its body moved to another layer): it changes trees.
    Remove(proxy);
    Insert(proxy, tree);
    return;
  }
  btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (trees_[static_cast<std::size_t>(tree)].update(proxy.leaf, bounds, kLeafMargin)) FindPairsOf(proxy);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::RayThrough(std::uint32_t layerMask, const btVector3& from, const btVector3& to,
                                   btBroadphaseRayCallback& callback, const btVector3& aabbMin, const btVector3& aabbMax) {
  LeafVisitor visitor(callback);
  for (int tree : used_) {
    const int slot = tree / 2;
    if (slot != kMixedSlot && (layerMask & (1u << slot)) == 0) continue;
    const btDbvt& dbvt = trees_[static_cast<std::size_t>(tree)];
    dbvt.rayTestInternal(dbvt.m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs, callback.m_lambda_max,
                         aabbMin, aabbMax, rayStack_, visitor);
  }
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
  RayThrough(~0u, rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void LayeredBroadphase::RayTestLayers(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                                      std::uint32_t layerMask) {
  RayThrough(layerMask, from, to, callback, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  LeafVisitor visitor(callback);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (int tree : used_) {
    const btDbvt& dbvt = trees_[static_cast<std::size_t>(tree)];
    dbvt.collideTV(dbvt.m_root, bounds, visitor);
  }
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // One rebalancing pass a tree a step keeps moving trees shallow.
  for (int tree : used_) trees_[static_cast<std::size_t>(tree)].optimizeIncremental(1);
  if (leafChanges_ == 0) return;
  // Pairs whose leaves came apart leave the cache, a share of them each step from where the last
  // step stopped (at least as many as leaves changed), so the cost does not grow with every pair
  // of a large world. A pair kept a step or two longer finds no contact in the narrow phase.
  btBroadphasePairArray& pairs = pairs_.getOverlappingPairArray();
  int budget = std::min(pairs.size(), std::max(leafChanges_, pairs.size() / kCleanupShare + 1));
  for (int i = 0; i < budget && pairs.size() > 0; ++i) {
    const int at = (cleanupCursor_ + i) % pairs.size();
    const auto* a = static_cast<const Proxy*>(pairs[at].m_pProxy0);
    const auto* b = static_cast<const Proxy*>(pairs[at].m_pProxy1);
    if (Intersect(a->leaf->volume, b->leaf->volume)) continue;
    pairs_.removeOverlappingPair(pairs[at].m_pProxy0, pairs[at].m_pProxy1, dispatcher);  // the last pair takes its place
    --budget;
    --i;
  }
  cleanupCursor_ = pairs.size() > 0 ? (cleanupCursor_ + std::max(budget, 0)) % pairs.size() : 0;
  leafChanges_ = 0;
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  bool any = false;
  btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
  for (int tree : used_) {
    const btDbvtVolume& volume = trees_[static_cast<std::size_t>(tree)].m_root->volume;
    if (any) Merge(bounds, volume, bounds);
    else bounds = volume;
    any = true;
  }
  aabbMin = bounds.Mins();
  aabbMax = bounds.Maxs();
}

}  // namespace engine
