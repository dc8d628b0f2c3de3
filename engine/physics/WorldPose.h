#pragma once
#include "engine/math/Vec.h"

namespace engine {

class Transform;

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

/// Places `transform` at a world position and rotation by rewriting its local pose relative to
/// its parent; the local scale stays. The inverse of ReadWorldPose.
void WriteWorldPose(Transform& transform, Vec3 worldPosition, Quat worldRotation);

}  // namespace engine
