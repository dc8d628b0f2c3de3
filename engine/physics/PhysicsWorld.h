#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/SceneSystem.h"
#include "engine/math/Vec.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/Raycast.h"
#include "engine/physics/SceneMirror.h"
#include "engine/physics/StructureBuilder.h"
#include "engine/physics/WorldStepper.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;
class Scene;
struct BulletContext;

/// The scene's physics: one Bullet world, made by `scene.GetSystem<PhysicsWorld>()` and gone with
/// its scene (a reload starts a fresh one). The physics components register while live. Each
/// fixed step it pushes kinematic bodies, triggers and static colliders to their transforms,
/// steps Bullet (in substeps when a joint would tear), applies drag (v <- v / (1 + drag dt), with
/// Bullet's own damping off), writes dynamic poses back to their transforms (parents first), and
/// then calls the trigger and collision hooks of the components of both objects of each pair.
/// Everything happens in registration order, so the same scene and inputs give the same poses on
/// every run.
class PhysicsWorld final : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  FrameStages Stages() const override { return {FrameStage::Physics, FrameStage::Interpolation}; }
  /// The fixed step (PhysicsStep) or, after the frame's fixed steps, the interpolation (TweenStep).
  void RunStage(FrameStage stage, const Clock& clock) override;
  /// Advances the world by `fixedDeltaSeconds` game seconds and delivers the step's contacts.
  void PhysicsStep(float fixedDeltaSeconds);
  /// Places interpolating bodies between their last two steps for this frame's picture.
  void TweenStep(const Clock& clock);

  /// Metres per second squared; (0, -9.81, 0) unless set. Non-finite values are refused.
  void SetGravity(Vec3 gravity);
  Vec3 Gravity() const { return builder_.Gravity(); }

  /// Whether objects on layers `layerA` and `layerB` (0..31) meet: contacts, triggers. All pairs
  /// do unless switched off. Takes effect from the next step; out-of-range layers are refused
  /// with a warning.
  void SetLayersCollide(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  /// The closest hit along `ray` (see the free function `Raycast`).
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                    QueryTriggers queryTriggers);
  /// Pushes moved transforms into the world now. Queries do this themselves once per frame and
  /// step; call it when objects moved after an earlier query of the same frame.
  void SyncTransforms();

  /// Cuts a fixed step into at most `substeps` Bullet steps (1..16, 8 unless set) while jointed
  /// bodies move so fast against each other that one step would pull the joints apart; 1 turns
  /// this off (cheaper, and ragdolls stretch for a few steps after a violent hit).
  void SetMaxSubsteps(int substeps);
  int MaxSubsteps() const { return maxSubsteps_; }
  static constexpr int kSubstepCap = 16;

  /// Fixed steps taken since the world was made.
  long StepCount() const { return stepper_.StepCount(); }
  /// Bullet steps the last fixed step was cut into (see SetMaxSubsteps).
  int LastSubsteps() const { return stepper_.LastSubsteps(); }

  // The Bullet side, for benchmarks and debug drawing. Valid while this system and the component
  // live (and, for the objects, until the component's shape or kind changes); change poses and
  // velocities only.
  btDiscreteDynamicsWorld& BulletWorld();
  /// The Bullet body of a live rigid body of this world, else null. Builds what waits first.
  btRigidBody* BulletBodyOf(const Rigidbody& rigidbody);
  /// The Bullet object of a live static or trigger collider of this world, else null (a solid
  /// collider of a body is part of the body's object). Builds what waits first.
  btCollisionObject* BulletObjectOf(const Collider& collider);

  /// What the physics components talk to: registration while live, and run-time changes.
  PhysicsRegistry& Registry() { return registry_; }

 private:
  void SyncForQuery();

  Scene& scene_;
  // The parts, each with one job; declared so that each is made after those it uses.
  std::unique_ptr<BulletContext> bullet_;
  LayerMatrix layers_;
  StructureBuilder builder_;
  PhysicsRegistry registry_;
  SceneMirror mirror_;
  WorldStepper stepper_;
  int maxSubsteps_ = 8;
  long syncedFrame_ = -1;
  long syncedStep_ = -1;
};

}  // namespace engine
