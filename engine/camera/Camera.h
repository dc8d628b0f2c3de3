#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec.h"

namespace engine {

class Scene;

/// The camera the scene is seen through: its object's world position and rotation (scale
/// ignored) and a perspective lens. It looks along its +z with +x right and +y up. The
/// CameraSystem moves the main camera to the live virtual camera's view each frame.
///
/// Screen points are pixels of `runtime().screen` with the origin at the bottom left and y up.
class Camera final : public Component {
 public:
  // Authored
  /// Vertical field of view, degrees (taken in [1, 179]).
  float fieldOfView = 60.0f;
  /// Distances from the camera to the near and far clipping planes, world units.
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Rgba backgroundColor = Rgba::FromBytes(49, 77, 121);

  /// The main camera: the first live Camera (hierarchy order) on an object tagged "MainCamera",
  /// else the first live Camera; null when there is none. Look it up again each frame; it costs
  /// a pass over the live cameras (kept by the CameraSystem), not over the scene.
  static Camera* Main(Scene& scene);

  /// Where `world` appears: x and y in screen pixels, z the distance in front of the camera along
  /// its forward (world units). A point at or behind the camera has z <= 0 and meaningless x, y.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// The ray from the near plane through screen pixel `pixel`, unit direction, in world space.
  Ray ScreenPointToRay(Vec2 pixel) const;
  /// World to view space (view space: +z forward, +x right, +y up).
  Mat4 ViewMatrix() const;
  /// View space to OpenGL clip space (depth -1 at the near plane, 1 at the far plane) for a
  /// width / height `aspect`; the renderer uses ProjectionMatrix(aspect) * ViewMatrix() as it is.
  /// A non-positive aspect is taken as 1 with a warning.
  Mat4 ProjectionMatrix(float aspect) const;
  /// Width over height of the runtime's screen.
  float Aspect() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Lens {
    float tanHalfFov;
    float nearClip;
    float farClip;
  };
  /// The authored lens made safe to divide by (reported once when it was not).
  Lens SafeLens() const;
  Vec2 ScreenSize() const;
  /// Logs `what` the first time problem `bit` shows on this camera (each is told once, not per frame).
  void WarnOnce(unsigned bit, const std::string& what) const;

  mutable unsigned reported_ = 0;
};

}  // namespace engine
