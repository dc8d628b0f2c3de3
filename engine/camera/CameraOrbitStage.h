#pragma once
#include "engine/core/Component.h"

namespace engine {

/// The orbit stage of the VirtualCamera on the same object: it turns the CameraFollowStage's
/// offset about world up by `horizontalAxis`, so the camera circles its follow target at the
/// offset's height and distance. Without a follow stage it has nothing to turn.
class CameraOrbitStage final : public Component {
 public:
  // Authored
  /// Degrees about world up, positive turning +z towards +x; any value (it wraps).
  float horizontalAxis = 0.0f;
};

}  // namespace engine
