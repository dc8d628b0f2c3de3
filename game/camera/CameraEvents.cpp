#include "game/camera/CameraEvents.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/Scene.h"

namespace {
constexpr float kFramedRadius = 12.0f;          // world units kept in view around a spotter
constexpr float kRadiusGrowthPerSecond = 2.0f;  // of the 0..1 blend: half a game second in all
constexpr int kMembersForWideShot = 2;          // the runner and at least one spotter
constexpr const char* kActionCameraName = "ActionCamera";
}  // namespace

void CameraEvents::Awake() {
  Singleton<CameraEvents>::Awake();
  // A second service is on its way out; it must not hear the cameras or touch the action camera.
  if (scene().Registry().FindService(typeid(CameraEvents)) != this) return;

  if (ActionCamera) {
    Noise = ActionCamera->NoiseStage();
    transposer = ActionCamera->FollowStage();
  }
  blendDelay = engine::ScaledWait{2.0f};
  if (Noise) defaultNoiseAmp = Noise->amplitudeGain;
  blendTargetDictionary.clear();
  if (transposer) zeroChaserCameraOffset = transposer->followOffset;
  onChaserCameraOffset = engine::Vec3(0.0f, 27.0f, -27.0f);

  // The camera system has no way to unsubscribe: the listener lapses when this service is
  // deleted, and while it is disabled (or being destroyed) the notices are ignored.
  scene().GetSystem<engine::CameraSystem>().AddActivationListener(
      *this, [this](engine::VirtualCamera& live, engine::VirtualCamera* previous) {
        if (IsActiveAndEnabled()) OnCameraActivation(live, previous);
      });
}

void CameraEvents::Update() { ZoomInOutCamera(); }

void CameraEvents::AcceptTargetLookAt(engine::Transform* target) {
  if (!target || !ActionTargetGroup || TargetExists(target)) return;
  engine::CameraTargetGroup& group = *ActionTargetGroup;
  group.AddMember(*target, 1.0f, 0.0f);

  // A blend left over from an earlier visit (its member taken out some other way) would keep
  // writing a radius into a slot that is no longer this chaser's.
  if (auto stale = blendTargetDictionary.find(target); stale != blendTargetDictionary.end()) {
    StopRoutine(stale->second);
  }
  blendTargetDictionary[target] = StartRoutine(SmoothMoveOnTarget(group.MemberCount() - 1));

  if (ActionCamera) ActionCamera->lookAt = &group.transform();
}

void CameraEvents::RemoveTargetLookAt(engine::Transform* target) {
  if (!target) return;
  if (auto entry = blendTargetDictionary.find(target); entry != blendTargetDictionary.end()) {
    StopRoutine(entry->second);
    blendTargetDictionary.erase(entry);
  }
  if (ActionTargetGroup) ActionTargetGroup->RemoveMember(*target);
}

bool CameraEvents::TargetExists(engine::Transform* _givenTarget) const {
  // A member whose object is gone reads as null; it must not pass for a null argument.
  if (!_givenTarget || !ActionTargetGroup) return false;
  for (const engine::CameraTargetGroupMember& member : ActionTargetGroup->members) {
    if (member.target == _givenTarget) return true;
  }
  return false;
}

engine::Routine CameraEvents::SmoothMoveOnTarget(int index) {
  if (!ActionTargetGroup || index < 0 || index >= ActionTargetGroup->MemberCount()) co_return;
  const float startRadius = ActionTargetGroup->members[index].radius;
  float currentRadius = startRadius;
  float lerpValue = 0.0f;
  // Members leaving close the gap behind them, so this slot may end up holding someone else,
  // or nobody: the blend stops as soon as its slot falls off the end.
  while (ActionTargetGroup && currentRadius <= kFramedRadius && index < ActionTargetGroup->MemberCount()) {
    currentRadius = engine::Lerp(startRadius, kFramedRadius, lerpValue);
    ActionTargetGroup->members[index].radius = currentRadius;
    lerpValue += kRadiusGrowthPerSecond * Time().DeltaTime();
    co_await engine::NextFrame{};
  }
}

void CameraEvents::ZoomInOutCamera() {
  if (!transposer) return;
  const int members = ActionTargetGroup ? ActionTargetGroup->MemberCount() : 0;
  const engine::Vec3 goal = members < kMembersForWideShot ? zeroChaserCameraOffset : onChaserCameraOffset;
  transposer->followOffset =
      engine::MoveTowards(transposer->followOffset, goal, Time().DeltaTime() * ZoomInOutSpeed);
}

void CameraEvents::OnCameraActivation(engine::VirtualCamera& activated, engine::VirtualCamera* /*end*/) {
  if (activated.gameObject().name == kActionCameraName) StartRoutine(DisableNoise());
}

engine::Routine CameraEvents::DisableNoise() {
  if (Noise) Noise->amplitudeGain = 0.0f;
  co_await blendDelay;
  if (Noise) Noise->amplitudeGain = defaultNoiseAmp;
}
