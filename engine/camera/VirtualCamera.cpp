/*
 * Computes a camera's view in a fixed order: follow position, then rotation and lens measured from
 * that position, then noise. A group's radius is read as its last Refresh left it, so groups must
 * be refreshed before the cameras that look at them. Claim numbers are taken on enabling and on a
 * changed priority.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraFollowStage.h"
#include "engine/camera/CameraNoiseStage.h"
#include "engine/camera/CameraOrbitStage.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

constexpr float kMinFieldOfView = 1.0f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kTinyDistance = 1e-5f;

template <class Stage>
Stage* LiveStage(const VirtualCamera& camera) {
  Stage* stage = camera.gameObject().GetComponent<Stage>();
  return stage && stage->IsActiveAndEnabled() ? stage : nullptr;
}

// NaN needs its own test because std::clamp would return it unchanged. Other values are limited,
// so 0 becomes 1 and 200 becomes 179.
float SafeFieldOfView(float degrees) {
  return std::isnan(degrees) ? 60.0f : std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

/// The vertical field of view (degrees) at which a sphere of `radius` at `distance` straight
/// ahead just fits the screen, whose narrower side is the limit.
float FieldOfViewToFit(float radius, float distance, float aspect) {
  // With the camera on or inside the sphere no lens can hold it, and beyond the surface asin would
  // get a ratio above 1.
  if (distance <= radius) return kMaxFieldOfView;
  // Radius 1 at distance 2 gives a half angle of 30 degrees, so 60 in all on a wide screen. At
  // aspect 0.5 the tangent doubles to about 1.155, which gives about 98 degrees.
  const float tanHalf = std::tan(std::asin(radius / distance)) / std::min(aspect, 1.0f);
  return glm::degrees(2.0f * std::atan(tanHalf));
}

}  // namespace

void VirtualCamera::Awake() { scene().GetSystem<CameraSystem>().Register(*this); }

void VirtualCamera::OnEnable() { Claim(); }

// The next followed stage then starts at the wanted position instead of easing in from an outdated
// one.
void VirtualCamera::OnDisable() { hasFollowed_ = false; }

void VirtualCamera::Claim() { claimOrder_ = scene().GetSystem<CameraSystem>().NextClaimOrder(); }

void VirtualCamera::SetPriority(int priority) {
  // Setting the same value again must not take a newer claim, or it would win ties.
  if (priority == priority_) return;
  priority_ = priority;
  Claim();
}

bool VirtualCamera::IsLive() const { return scene().GetSystem<CameraSystem>().IsLive(*this); }

CameraFollowStage* VirtualCamera::FollowStage() const { return GetComponent<CameraFollowStage>(); }
CameraOrbitStage* VirtualCamera::OrbitStage() const { return GetComponent<CameraOrbitStage>(); }
CameraNoiseStage* VirtualCamera::NoiseStage() const { return GetComponent<CameraNoiseStage>(); }

void VirtualCamera::UpdateState(float gameDeltaSeconds, float aspect) {
  const float dt = std::isfinite(gameDeltaSeconds) ? std::max(gameDeltaSeconds, 0.0f) : 0.0f;
  const Vec3 worldUp(0.0f, 1.0f, 0.0f);
  Transform& t = transform();

  Vec3 position = t.Position();
  const CameraFollowStage* followStage = LiveStage<CameraFollowStage>(*this);
  const Transform* followTarget = follow.Get();
  if (followStage && followTarget) {
    Vec3 offset = followStage->followOffset;
    if (const CameraOrbitStage* orbit = LiveStage<CameraOrbitStage>(*this)) {
      offset = Rotate(AngleAxis(std::fmod(orbit->horizontalAxis, 360.0f), worldUp), offset);
    }
    const Vec3 wanted = followTarget->Position() + offset;
    const float damping = followStage->damping;
    // The remaining gap shrinks by exp(-dt / damping): with both at 0.5 s about 37% of it is left.
    // The exponential makes the result for a still target independent of how the time is split
    // into frames.
    position = hasFollowed_ && damping > 0.0f ? wanted + (followedPosition_ - wanted) * std::exp(-dt / damping) : wanted;
    hasFollowed_ = true;
    followedPosition_ = position;
    t.SetPosition(position);
  } else {
    hasFollowed_ = false;
  }

  Quat rotation = t.Rotation();
  float fov = SafeFieldOfView(fieldOfView);
  if (const Transform* target = lookAt.Get()) {
    const Vec3 toTarget = target->Position() - position;
    const float distance = glm::length(toTarget);
    // Almost on top of the target there is no usable direction, so the current rotation stays.
    if (distance > kTinyDistance) {
      rotation = LookRotation(toTarget, worldUp);
      t.SetRotation(rotation);
    }
    const CameraTargetGroup* group = target->gameObject().GetComponent<CameraTargetGroup>();
    if (group && group->IsActiveAndEnabled() && group->BoundingRadius() > 0.0f) {
      // The upper limit is never below the base lens, as std::clamp requires, even if
      // maxFieldOfView is set smaller.
      const float widest = std::max(fov, SafeFieldOfView(maxFieldOfView));
      fov = std::clamp(FieldOfViewToFit(group->BoundingRadius(), distance, aspect), fov, widest);
    }
  }

  state_ = CameraState{position, rotation, fov};
  if (CameraNoiseStage* noise = LiveStage<CameraNoiseStage>(*this)) {
    noise->Advance(dt);
    // The offset is in the camera's own axes, so it is turned by the rotation from before the
    // shake.
    state_.position += Rotate(rotation, noise->PositionOffset());
    state_.rotation = glm::normalize(rotation * noise->RotationOffset());
  }
}

}  // namespace engine
