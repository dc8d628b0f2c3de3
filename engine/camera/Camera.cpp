/*
 * Turns a camera's pose and lens into view and projection matrices, and maps points between world
 * space and screen pixels. Everything that needs the lens goes through SafeLens, and the pixel
 * conversions through ScreenSize, so bad authored values or an empty screen are replaced before
 * they reach a division. Each replacement is logged through WarnOnce, whose bits live on the
 * camera. Enabling and disabling adds the camera to and removes it from the scene's CameraSystem,
 * which also chooses the main one.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr float kMinFieldOfView = 1.0f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinNearClip = 1e-4f;
// Points this close to the camera plane would divide by almost nothing.
constexpr float kMinDepth = 1e-6f;

// Problems reported once each.
constexpr unsigned kBadFieldOfView = 1u << 0;
constexpr unsigned kBadNearClip = 1u << 1;
constexpr unsigned kBadFarClip = 1u << 2;
constexpr unsigned kNoScreen = 1u << 3;
constexpr unsigned kBadAspect = 1u << 4;
constexpr unsigned kBadPixel = 1u << 5;

}  // namespace

Camera* Camera::Main(Scene& scene) {
  const CameraSystem* system = scene.FindSystem<CameraSystem>();
  return system ? system->MainCamera() : nullptr;
}

void Camera::OnEnable() { scene().GetSystem<CameraSystem>().Add(*this); }

void Camera::OnDisable() {
  // Looks the system up without creating it, since a scene that has none holds no entry to remove.
  if (CameraSystem* system = scene().FindSystem<CameraSystem>()) system->Remove(*this);
}

void Camera::WarnOnce(unsigned bit, const std::string& what) const {
  // Bits are never cleared, so a fault that is corrected and later returns stays silent on this
  // camera.
  if (reported_ & bit) return;
  reported_ |= bit;
  Log::Warning("Camera on \"" + gameObject().name + "\": " + what);
}

Camera::Lens Camera::SafeLens() const {
  float fov = fieldOfView;
  float nearPlane = nearClip;
  float farPlane = farClip;
  // Written as a negated range test so that NaN, which fails every comparison, is caught too;
  // clamp could not repair it, hence the separate 60.
  if (!(fov >= kMinFieldOfView && fov <= kMaxFieldOfView)) {
    WarnOnce(kBadFieldOfView, "field of view outside [1, 179] degrees; clamped");
    fov = std::isnan(fov) ? 60.0f : std::clamp(fov, kMinFieldOfView, kMaxFieldOfView);
  }
  if (!(nearPlane >= kMinNearClip) || !std::isfinite(nearPlane)) {
    WarnOnce(kBadNearClip, "near clip must be a positive distance; 0.01 used");
    nearPlane = 0.01f;
  }
  // Compared with the already repaired near plane, so f - n stays positive in the projection: near
  // 0.3 with far 0.2 gives far 1000.3.
  if (!(farPlane > nearPlane) || !std::isfinite(farPlane)) {
    WarnOnce(kBadFarClip, "far clip must lie beyond the near clip; near + 1000 used");
    farPlane = nearPlane + 1000.0f;
  }
  return {std::tan(glm::radians(fov) * 0.5f), nearPlane, farPlane};
}

Vec2 Camera::ScreenSize() const {
  const Runtime::Screen& screen = runtime().screen;
  if (screen.width <= 0 || screen.height <= 0) {
    WarnOnce(kNoScreen, "the screen has no area; 1 x 1 pixels used");
    return Vec2(1.0f);
  }
  return Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
}

float Camera::Aspect() const {
  const Vec2 size = ScreenSize();
  return size.x / size.y;
}

Mat4 Camera::ViewMatrix() const {
  // The inverse of the camera's rigid pose: undo the translation, then the rotation.
  const Transform& t = transform();
  // The conjugate is the inverse only for a unit quaternion, hence the normalize first.
  const Mat4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(t.Rotation())));
  return inverseRotation * glm::translate(Mat4(1.0f), -t.Position());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
    WarnOnce(kBadAspect, "projection aspect " + std::to_string(aspect) + " is not positive; 1 used");
    aspect = 1.0f;
  }
  const Lens lens = SafeLens();
  const float n = lens.nearClip;
  const float f = lens.farClip;
  // View space looks along +z, as OpenGL's clip space does after the divide: w takes +z, and
  // z maps [near, far] onto [-1, 1]. No axis is mirrored.
  Mat4 projection(0.0f);
  projection[0][0] = 1.0f / (lens.tanHalfFov * aspect);
  projection[1][1] = 1.0f / lens.tanHalfFov;
  projection[2][2] = (f + n) / (f - n);
  // Indices are column then row, so this copies view z into w. With n = 1 and f = 3 the depth
  // terms are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, z = 3 gives (6 - 3) / 3 = 1.
  projection[2][3] = 1.0f;
  projection[3][2] = -2.0f * f * n / (f - n);
  return projection;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& t = transform();
  const Vec3 view = Rotate(glm::conjugate(glm::normalize(t.Rotation())), world - t.Position());
  const Vec2 size = ScreenSize();
  const Lens lens = SafeLens();
  // Keeps the sign of the depth while bounding its size; the returned z is still the unmodified
  // view.z.
  const float depth = std::fabs(view.z) > kMinDepth ? view.z : (view.z < 0.0f ? -kMinDepth : kMinDepth);
  const float ndcX = view.x / (depth * lens.tanHalfFov * (size.x / size.y));
  const float ndcY = view.y / (depth * lens.tanHalfFov);
  return Vec3((ndcX + 1.0f) * 0.5f * size.x, (ndcY + 1.0f) * 0.5f * size.y, view.z);
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
  const Transform& t = transform();
  const Vec2 size = ScreenSize();
  const Lens lens = SafeLens();
  if (!std::isfinite(pixel.x) || !std::isfinite(pixel.y)) {
    WarnOnce(kBadPixel, "a screen point that is not finite; the screen centre used");
    pixel = size * 0.5f;
  }
  // Inverts the mapping in WorldToScreenPoint: on an 800 pixel width, 0 gives -1, 400 gives 0 and
  // 800 gives 1.
  const float ndcX = 2.0f * pixel.x / size.x - 1.0f;
  const float ndcY = 2.0f * pixel.y / size.y - 1.0f;
  // The point of the view-space plane z = 1 under the pixel; scaled by near it lies on the near plane.
  const Vec3 onUnitPlane(ndcX * lens.tanHalfFov * (size.x / size.y), ndcY * lens.tanHalfFov, 1.0f);
  const Quat rotation = glm::normalize(t.Rotation());
  Ray ray;
  ray.origin = t.Position() + Rotate(rotation, onUnitPlane * lens.nearClip);
  // Normalized apart from the origin, so distances along the ray count from the near plane, not
  // from the camera.
  ray.direction = glm::normalize(Rotate(rotation, onUnitPlane));
  return ray;
}

}  // namespace engine
