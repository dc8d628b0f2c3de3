#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

/// The follow stage of the VirtualCamera on the same object: it places the camera at the
/// follow target's world position plus `followOffset` (world axes; turned by a CameraOrbitStage
/// when the object has one). Disabled, or while the camera has no follow target, it leaves the
/// camera where its own transform stands. Keep a Ref to it to change the offset at run time.
class CameraFollowStage final : public Component {
 public:
  // Authored
  /// From the follow target to the camera, world units along world axes.
  Vec3 followOffset{0.0f, 5.0f, -10.0f};
  /// Time constant in game seconds with which the camera closes the gap to where it should be
  /// (about two thirds of it per `damping` seconds); 0 keeps it exactly there.
  float damping = 0.0f;
  /// The box (world units) the followed point is held in before the offset is added: a camera
  /// that follows something to the edge of what it should show stops there. Unbounded by default.
  Vec3 followMin{-1e30f};
  Vec3 followMax{1e30f};
};

}  // namespace engine
