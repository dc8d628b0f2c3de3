/*
 * Binds two messages in Awake: one turns the character relative to a point ahead of its target,
 * the other changes its pelvis object's layer and takes it off the camera's look-at targets. Start
 * looks the pelvis up once; while it is null, the second message does nothing.
 */
#include "game/ai/AiAnimationEvent.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "game/camera/CameraEvents.h"
#include "game/core/PhysicsLayer.h"

namespace {
constexpr const char* kPelvisName = "Base HumanPelvis";
constexpr float kAheadOfRunner = 2.0f;    // world units in front of him
constexpr float kJumpYawDegrees = -90.0f;  // about the vertical, after facing him
}  // namespace

void AiAnimationEvent::Awake() {
  AiBase::Awake();
  BindMessage("RotationOnJump", [this] { RotationOnJump(); });
  BindMessage("DisablePelvisCollider", [this] { DisablePelvisCollider(); });
}

void AiAnimationEvent::Start() { pelvis = transform().Find(kPelvisName); }

void AiAnimationEvent::RotationOnJump() {
  if (!Target) return;
  const engine::Vec3 ahead = Target->Position() - transform().Position() + kAheadOfRunner * Target->Forward();
  const engine::Vec3 n = glm::length(ahead) > 1e-6f ? glm::normalize(ahead) : engine::Vec3(0.0f);
  // Height is dropped so that he turns about the vertical without tilting.
  transform().SetRotation(engine::LookRotation({n.x, 0.0f, n.z}, {0.0f, 1.0f, 0.0f}));
  const engine::Vec3 euler = transform().EulerAngles();
  // Facing at a yaw of 30 degrees ends at -60.
  transform().SetEulerAngles({euler.x, euler.y + kJumpYawDegrees, euler.z});
}

void AiAnimationEvent::DisablePelvisCollider() {
  if (!pelvis) return;
  // A negative layer index leaves the pelvis on its current layer.
  if (const int playerChar = PhysicsLayer::Instance()->PlayerChar; playerChar >= 0) pelvis->gameObject().layer = playerChar;
  if (CameraEvents* camera = CameraEvents::Existing()) camera->RemoveTargetLookAt(pelvis.Get());
}
