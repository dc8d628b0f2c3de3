#pragma once
#include "engine/physics/WorldPose.h"

namespace engine {

class PhysicsRegistry;
class StructureBuilder;
struct BodyRecord;
struct BulletContext;
struct ColliderRecord;

/// Keeps Bullet in line with the scene and the scene with Bullet: reads the transforms and
/// authored values of every registered body and collider (each change marks or updates only its
/// own record; a static collider whose transform and values stand as when it was placed is only
/// checked, not read), pushes kinematic bodies, triggers and static colliders to their poses, writes the
/// dynamic bodies' poses back (parents first) and places interpolating bodies between their last
/// two steps. Internal to engine/physics.
class SceneMirror {
 public:
  SceneMirror(PhysicsRegistry& registry, StructureBuilder& builder, BulletContext& bullet);

  /// Reads poses, layers, sizes, kinds and parents from the scene.
  void ReadScene();
  /// Gives Bullet this step's poses; `forQuery` also updates the bounds ray casts test.
  void PushPoses(bool forQuery);
  /// Reads the scene, builds what changed and pushes the poses, for a query.
  void Sync();
  /// Writes the dynamic bodies' poses back to their transforms after a step.
  void WriteBack();
  /// Shows interpolating bodies at `alpha` (0..1) of the way from their step before last to
  /// their last step.
  void Interpolate(float alpha);

 private:
  void ReadBody(BodyRecord& body);
  void ReadCollider(ColliderRecord& collider);
  /// A static collider placed before whose transform, values and layer are unchanged.
  static bool StaysPut(const ColliderRecord& collider);

  PhysicsRegistry& registry_;
  StructureBuilder& builder_;
  BulletContext& bullet_;
  // Memoises the world poses of one read of the scene (no transform changes during it).
  WorldPoseReader poses_;
};

}  // namespace engine
