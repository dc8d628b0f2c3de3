#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Vec.h"

namespace engine {

/// A transform's place in the world: position (world units), rotation, and the product of the
/// scales up its chain (as `Transform::LossyScale`).
struct WorldPose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};

  friend bool operator==(const WorldPose&, const WorldPose&) = default;
};

/// Reads the world pose of `transform` with quaternion arithmetic up the parent chain. The
/// physics layer reads every body and collider each step, and the matrix products behind
/// `Transform::Position` cost several times more on deep bone chains. Rotation and scale agree
/// with Transform bit for bit; position agrees to rounding (and, like LossyScale, ignores the skew
/// of non-uniformly scaled, rotated parents).
WorldPose ReadWorldPose(const Transform& transform);

/// ReadWorldPose over a pass in which no transform changes (the physics layer reads every body
/// and collider of a scene each step, mostly bones deep in the same few chains): each transform's
/// pose is worked out once per pass, from its parent's, with the very same arithmetic, so every
/// result is bit for bit what ReadWorldPose gives. Holds no pointer beyond `StartPass`.
class WorldPoseReader {
 public:
  /// Begins a pass: forgets every pose read before (call again after any transform changed).
  void StartPass();
  /// The world pose of `transform`, as ReadWorldPose. (A root's is its local pose: inline, as
  /// most colliders of a level stand at the root.)
  WorldPose Read(const Transform& transform) {
    const Transform* parent = transform.Parent();
    if (!parent) return {transform.localPosition, transform.localRotation, transform.localScale};
    return ReadChild(transform, *parent);
  }

 private:
  WorldPose ReadChild(const Transform& transform, const Transform& parent);
  struct Slot {
    const Transform* transform = nullptr;
    std::uint32_t pass = 0;  // the slot holds a pose of this pass
    WorldPose pose;
  };
  Slot& SlotOf(const Transform& transform);
  void Grow();

  std::vector<Slot> slots_;
  std::uint32_t pass_ = 0;
  std::size_t used_ = 0;  // slots filled this pass
};

/// Places `transform` at a world position and rotation by rewriting its local pose relative to
/// its parent; the local scale stays. The inverse of ReadWorldPose.
void WriteWorldPose(Transform& transform, Vec3 worldPosition, Quat worldRotation);

/// WriteWorldPose when the parent's world pose `parentPose` is already known (as ReadWorldPose
/// or WorldPoseReader give it): the same local pose, bit for bit, without walking the chain.
/// A root ignores `parentPose`.
void WriteWorldPoseUnder(Transform& transform, const WorldPose& parentPose, Vec3 worldPosition, Quat worldRotation);

}  // namespace engine
