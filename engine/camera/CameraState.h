#pragma once
#include "engine/math/Vec.h"

namespace engine {

/// What a camera shows: a world pose and a vertical field of view in degrees.
struct CameraState {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;
};

/// The view `t` of the way from `from` to `to` (t clamped to [0, 1]): positions and fields of view
/// blend linearly, rotations spherically. t = 1 gives exactly `to`.
CameraState BlendCameraStates(const CameraState& from, const CameraState& to, float t);

}  // namespace engine
