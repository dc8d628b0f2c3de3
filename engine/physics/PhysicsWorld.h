#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/math/Vec.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Raycast.h"

class btCollisionShape;
class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class CharacterJoint;
class Collider;
class Rigidbody;
class Scene;
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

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
  Vec3 Gravity() const { return gravity_; }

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
  long StepCount() const { return stepCount_; }
  /// Bullet steps the last fixed step was cut into (see SetMaxSubsteps).
  int LastSubsteps() const { return lastSubsteps_; }

  // The Bullet side, for benchmarks and debug drawing. Valid while this system and the component
  // live (and, for the objects, until the component's shape or kind changes); change poses and
  // velocities only.
  btDiscreteDynamicsWorld& BulletWorld();
  /// The Bullet body of a live rigid body of this world, else null.
  btRigidBody* BulletBodyOf(const Rigidbody& rigidbody);
  /// The Bullet object of a live static or trigger collider of this world, else null (a solid
  /// collider of a body is part of the body's object).
  btCollisionObject* BulletObjectOf(const Collider& collider);

 private:
  friend class Rigidbody;
  friend class Collider;
  friend class CharacterJoint;
  struct Bullet;

  // Registration, from the components' OnEnable / OnDisable.
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddJoint(CharacterJoint& joint);
  void RemoveJoint(CharacterJoint& joint);
  void AdoptOrphans(Scene& scene);

  // Run-time changes from the components.
  /// Builds what registration and SetTrigger changed and applies the body's settings, so calls
  /// on `rigidbody` see its real shape, mass and kind.
  void Prepare(Rigidbody& rigidbody);
  /// Builds what registration and SetTrigger changed.
  void Flush();
  void MarkColliderDirty(Collider& collider);
  void ApplyBodySettings(BodyRecord& body);

  // Keeping Bullet in line with the scene.
  void ReadScene();
  void ReadBody(BodyRecord& body);
  void ReadCollider(ColliderRecord& collider);
  void RebuildStructure();
  void Resolve(ColliderRecord& collider);
  void Detach(ColliderRecord& collider);
  void PlaceOwnObject(ColliderRecord& collider);
  void RebuildBody(BodyRecord& body);
  void RebuildJoint(JointRecord& joint);
  void DropJointsOf(const BodyRecord& body);
  void RefreshFilters();
  void RefreshLayer(ColliderRecord& collider, int layer);
  void AddToBullet(BodyRecord& body);
  void AddToBullet(ColliderRecord& collider);
  void RemoveFromBullet(BodyRecord& body);
  void PushPoses(bool forQuery);
  void WriteBack();
  void ApplyDrag(float dt);
  int SubstepsNeeded(float dt) const;
  void Simulate(float dt, int substeps);
  void SyncForQuery();

  BodyRecord* FindBodyFor(const Collider& collider) const;
  ColliderRecord* FindCollider(std::uint32_t serial) const;
  std::uint32_t CollidesWith(std::uint32_t layerBits) const;
  static int SafeLayer(int layer);

  Scene& scene_;
  std::unique_ptr<Bullet> bullet_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, 32> layerMatrix_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;  // parents before children
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<ColliderRecord*> bySerial_;
  std::uint32_t nextSerial_ = 1;
  /// Shapes taken out of bodies, kept until those bodies have been rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
  bool structureDirty_ = false;
  bool filtersDirty_ = false;
  bool resolveAll_ = false;
  bool stepping_ = false;
  long stepCount_ = 0;
  int lastSubsteps_ = 1;
  int maxSubsteps_ = 8;
  long syncedFrame_ = -1;
  long syncedStep_ = -1;
  double simulatedTime_ = 0.0;
  ContactTracker contacts_;
};

}  // namespace engine
