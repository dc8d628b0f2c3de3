/*
 * Ties a scene to one Bullet world and hands the work to a builder, a registry, a mirror and a
 * stepper. A fixed step runs the stepper and then the contact hooks; the interpolation stage only
 * tweens. Ray queries first bring moved transforms into Bullet, unless a frame stamp and a step
 * stamp show that this was already done and the registry has nothing pending.
 */
#include "engine/physics/PhysicsWorld.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletContext.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/FiniteCheck.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/RayQuery.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

namespace engine {

// The builder and the registry refer to each other, and the builder is made first: its constructor
// may bind the reference to the registry but must not call through it.
PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      bullet_(std::make_unique<BulletContext>()),
      builder_(*bullet_, layers_, registry_),
      registry_(builder_),
      mirror_(registry_, builder_, *bullet_),
      stepper_(registry_, mirror_, *bullet_) {
  btDiscreteDynamicsWorld& world = bullet_->world;
  world.setGravity(bullet::ToBt(builder_.Gravity()));
  // Static colliders sleep; we update their bounds ourselves when they move.
  world.setForceUpdateAllAabbs(false);
  // Bullet keeps this pointer rather than a copy, so the filter must live as long as the pair
  // cache; the context holds both.
  bullet_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bullet_->filter);
  bullet_->broadphase.UseLayers(layers_);
  InstallChildPairFilter();
  stepper_.StartAt(scene.runtime().clock.Time());
  registry_.AdoptOrphans(scene);
}

// Defined here because the header only declares BulletContext, and unique_ptr needs the full type
// to delete it.
PhysicsWorld::~PhysicsWorld() = default;

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() { return bullet_->world; }

btRigidBody* PhysicsWorld::BulletBodyOf(const Rigidbody& rigidbody) {
  registry_.Flush();
  const BodyRecord* record = registry_.RecordOf(rigidbody);
  return record ? record->body.get() : nullptr;
}

btCollisionObject* PhysicsWorld::BulletObjectOf(const Collider& collider) {
  registry_.Flush();
  const ColliderRecord* record = registry_.RecordOf(collider);
  return record ? record->object.get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Settings

void PhysicsWorld::SetGravity(Vec3 gravity) {
  if (!Finite(gravity)) {
    Log::Warning("physics gravity must be finite; kept as it was");
    return;
  }
  builder_.SetGravity(gravity);
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
  if (!layers_.Set(layerA, layerB, collide)) {
    Log::Warning("layers must be 0..31 in the collision matrix; " + std::to_string(layerA) + ", " +
                 std::to_string(layerB) + " ignored");
    return;
  }
  registry_.MarkFilters();
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const { return layers_.Collide(layerA, layerB); }

void PhysicsWorld::SetMaxSubsteps(int substeps) {
  if (substeps < 1 || substeps > kSubstepCap) {
    Log::Warning("physics substeps must be 1.." + std::to_string(kSubstepCap) + "; kept " + std::to_string(maxSubsteps_));
    return;
  }
  maxSubsteps_ = substeps;
}

// ---------------------------------------------------------------------------------------------
// The frame's entry points

void PhysicsWorld::RunStage(FrameStage stage, const Clock& clock) {
  if (stage == FrameStage::Physics) {
    PhysicsStep(clock.FixedDeltaTime());
  } else {
    TweenStep(clock);
  }
}

void PhysicsWorld::PhysicsStep(float fixedDeltaSeconds) {
  // When the stepper reports no step, the stamps stay as they were and no hooks run.
  if (!stepper_.Advance(fixedDeltaSeconds, maxSubsteps_)) return;
  // The step saw the scene as it stands: queries in the contact hooks need not read it again.
  syncedFrame_ = scene_.runtime().clock.FrameCount();
  syncedStep_ = stepper_.StepCount();
  stepper_.DeliverContacts();
}

void PhysicsWorld::TweenStep(const Clock& clock) { stepper_.Tween(clock.Time()); }

// ---------------------------------------------------------------------------------------------
// Queries

void PhysicsWorld::SyncForQuery() {
  const long frame = scene_.runtime().clock.FrameCount();
  // After a sync in frame 7 at step 12, a second ray returns here; step 13, frame 8 or pending
  // registry work makes it sync again. The stamps start at -1.
  if (!registry_.Pending() && frame == syncedFrame_ && stepper_.StepCount() == syncedStep_) return;
  SyncTransforms();
}

void PhysicsWorld::SyncTransforms() {
  mirror_.Sync();
  syncedFrame_ = scene_.runtime().clock.FrameCount();
  syncedStep_ = stepper_.StepCount();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                QueryTriggers queryTriggers) {
  // Must come before the range test: a NaN length compares false with zero and would pass it.
  if (!RayAcceptable(ray, maxDistance)) return std::nullopt;
  // Rays that cannot hit anything leave before paying for a sync.
  if (maxDistance <= 0.0f || layerMask == 0) return std::nullopt;
  SyncForQuery();
  return CastRayInto(*bullet_, ray, maxDistance, layerMask, queryTriggers);
}

}  // namespace engine
