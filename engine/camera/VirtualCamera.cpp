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

/// One step of a critically damped spring from `current` towards `target`, `smoothTime` game
/// seconds to close most of the gap; `velocity` is its state. It leaves at rest and arrives at
/// rest: a target that jumps is followed with a gentle start, not a lurch.
template <class T>
T SmoothTowards(T current, T target, T& velocity, float smoothTime, float dt) {
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const T change = current - target;
  const T pull = (velocity + change * omega) * dt;
  velocity = (velocity - pull * omega) * decay;
  return target + (change + pull) * decay;
}

}  // namespace

void VirtualCamera::Awake() { scene().GetSystem<CameraSystem>().Register(*this); }

void VirtualCamera::OnEnable() { Claim(); }

void VirtualCamera::OnDisable() {
  hasFollowed_ = false;
  hasAimed_ = false;
}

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
    const Vec3 followed = glm::clamp(followTarget->Position(), followStage->followMin, followStage->followMax);
    const Vec3 wanted = followed + offset;
    const float damping = followStage->damping;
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
    Vec3 aim = target->Position();
    const float aimDistance = glm::length(aim - position);
    if (framedHeight && aimDistance > kTinyDistance) {
      fov = std::min(fov, SafeFieldOfView(glm::degrees(2.0f * std::atan(*framedHeight * 0.5f / aimDistance))));
    }
    const CameraTargetGroup* group = target->gameObject().GetComponent<CameraTargetGroup>();
    if (group && group->IsActiveAndEnabled() && group->BoundingRadius() > 0.0f) {
      const float widest = std::max(fov, SafeFieldOfView(maxFieldOfView));
      fov = std::clamp(FieldOfViewToFit(group->BoundingRadius(), aimDistance, aspect), fov, widest);
    }
    // Eased as an offset from what the camera follows: a target that moves with it (the runner
    // it follows and looks at) is looked at without lag; only changes of the offset (a group's
    // centre jumping as members come and go) are eased.
    const Vec3 reference = followTarget ? followTarget->Position() : Vec3(0.0f);
    Vec3 aimOffset = aim - reference;
    if (lookAtDamping > 0.0f && hasAimed_) {
      aimOffset = SmoothTowards(aimedOffset_, aimOffset, aimVelocity_, lookAtDamping, dt);
      fov = SmoothTowards(aimedFieldOfView_, fov, fovVelocity_, lookAtDamping, dt);
    } else {
      aimVelocity_ = Vec3(0.0f);
      fovVelocity_ = 0.0f;
    }
    hasAimed_ = true;
    aimedOffset_ = aimOffset;
    aimedFieldOfView_ = fov;
    aim = reference + aimOffset;
    const Vec3 toTarget = aim - position;
    if (glm::length(toTarget) > kTinyDistance) {
      rotation = LookRotation(toTarget, worldUp);
      t.SetRotation(rotation);
    }
  } else {
    hasAimed_ = false;
  }

  state_ = CameraState{position, rotation, fov};
  if (CameraNoiseStage* noise = LiveStage<CameraNoiseStage>(*this)) {
    noise->Advance(dt);
    state_.position += Rotate(rotation, noise->PositionOffset());
    state_.rotation = glm::normalize(rotation * noise->RotationOffset());
  }
}

}  // namespace engine
