#pragma once
// The Bullet objects of one physics world. Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/CollisionFilter.h"
#include "engine/physics/IndexedDynamicsWorld.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/TriggerOverlap.h"

namespace engine {

/// One Bullet world with the parts it is made of, and our pair filter. Made fresh for every
/// scene: pair caches and warm starts would carry over otherwise.
struct BulletContext {
  btDefaultCollisionConfiguration configuration;
  EngineDispatcher dispatcher{&configuration};
  LayeredBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  IndexedDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
};

/// Our objects' collision group and mask. Bullet's own defaults put kinematic and static objects
/// in a group that never pairs with itself; with one group of ours and the pair filter deciding,
/// triggers see animated bodies and kinematic bodies see each other.
inline constexpr int kBulletGroup = 64;

}  // namespace engine
