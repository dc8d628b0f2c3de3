/*
 * Blends two camera views; returning the target itself at full weight keeps interpolation rounding
 * out of the final view.
 */
#include "engine/camera/CameraState.h"

namespace engine {

CameraState BlendCameraStates(const CameraState& from, const CameraState& to, float t) {
  t = Clamp01(t);
  if (t >= 1.0f) return to;
  return CameraState{Lerp(from.position, to.position, t), Slerp(from.rotation, to.rotation, t),
                     Lerp(from.fieldOfView, to.fieldOfView, t)};
}

}  // namespace engine
