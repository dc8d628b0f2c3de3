#include "game/ai/AiFollow.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/time/Clock.h"
#include "game/ai/AiBrain.h"
#include "game/ai/AiData.h"
#include "game/path/MoveOnPath.h"

namespace {
constexpr engine::Vec3 kWorldUp{0.0f, 1.0f, 0.0f};

/// `v` normalised; a zero vector stays zero rather than turning into NaN.
engine::Vec3 SafeNormalize(engine::Vec3 v) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : engine::Vec3(0.0f);
}
}  // namespace

void AiFollow::Start() {
  const AiData* data = AiData::Instance();
  RunSpeed = data->runSpeed;
  myEstimation = data->moveEstimationAmount;
  operational = true;
  actionSpeedMult = 1.0f;
}

void AiFollow::Update() {
  if (!operational) {
    LookAtPlayer();
    return;
  }
  // A lunge keeps its line: no turning until the brain resets.
  if (Jumped || Tackled) {
    FollowPlayer();
    return;
  }
  LookAtPlayer();
  if (!Chasing) return;
  if (Estimating) {
    FollowEstimation();
  } else {
    FollowPlayer();
  }
}

void AiFollow::Chase(bool _chase) { Chasing = _chase; }

void AiFollow::GoIntoEstimationMode(float mult) {
  Estimating = true;
  myEstimation = mult;
}

void AiFollow::FaceAlong(engine::Vec3 horizontal) {
  const engine::Vec3 facing = SafeNormalize(horizontal);
  // Standing on the point it aims at, the chaser keeps the way it faces.
  if (facing == engine::Vec3(0.0f)) return;
  transform().SetRotation(engine::LookRotation(facing, kWorldUp));
}

void AiFollow::LookAtPlayer() {
  const engine::Vec3 position = transform().Position();
  if (Estimating) {
    const engine::Vec3 ahead = MoveOnPath::Instance()->GetTackleHitPosition(myEstimation);
    direction = {ahead.x - position.x, 0.0f, ahead.z - position.z};
  } else {
    if (!Target) return;
    // The horizontal part of a unit vector: a runner above or below is chased more slowly.
    const engine::Vec3 toRunner = SafeNormalize(Target->Position() - position);
    direction = {toRunner.x, 0.0f, toRunner.z};
  }
  FaceAlong(direction);
}

void AiFollow::FollowPlayer() {
  transform().SetPosition(transform().Position() + direction * RunSpeed * Time().DeltaTime());
}

void AiFollow::FollowEstimation() {
  transform().SetPosition(transform().Position() + SafeNormalize(direction) * RunSpeed * Time().DeltaTime());
}

void AiFollow::GoIdle() { LookAtPlayer(); }

float AiFollow::CalculateDotProduct() const {
  if (!Target) return 0.0f;
  return std::abs(glm::dot(transform().Forward(), Target->Forward()));
}

void AiFollow::Lunge(float estimationAmount, float speedDamper, const LungeAlignment& alignment) {
  const engine::Vec3 position = transform().Position();
  const engine::Vec3 hit = MoveOnPath::Instance()->GetTackleHitPosition(estimationAmount);
  // Not normalised: the lunge covers this whole vector in 1 / RunSpeed seconds.
  direction = {hit.x - position.x, 0.0f, hit.z - position.z};
  FaceAlong(direction);
  actionSpeedMult = alignment.FactorFor(CalculateDotProduct());
  RunSpeed = RunSpeed / (speedDamper * actionSpeedMult);
  // The slow-down left by the last attack would rewrite the lunge's speed every frame with the
  // chase's (up to 4.5 lunges a second: a second attack flying at the runner at 30 units/s).
  StopRoutine(slowDown);
  slowDown = {};
}

void AiFollow::Jump() {
  Jumped = true;
  const AiData* data = AiData::Instance();
  Lunge(data->grabEstimationAmount, data->grabSpeedDamper, kJumpAlignment);
}

void AiFollow::Tackle() {
  Tackled = true;
  const AiData* data = AiData::Instance();
  Lunge(data->tackleEstimationAmount, data->tackleSpeedDamper, kTackleAlignment);
}

void AiFollow::StopAction(AiState State) {
  switch (State) {
    case AiState::Tackle: StartRoutine(TackleStopCurve()); break;
    case AiState::Jump: StartRoutine(GrabStopCurve()); break;
    default: break;
  }
}

engine::Routine AiFollow::GrabStopCurve() { return StopCurve(); }
engine::Routine AiFollow::TackleStopCurve() { return StopCurve(); }

engine::Routine AiFollow::StopCurve() {
  const float start = RunSpeed;
  float t = 0.0f;
  // Tested before each write, so the curve ends two frames after the write that took the speed
  // to the end speed or below.
  while (RunSpeed > kStopCurveEndSpeed) {
    RunSpeed = start * (1.0f - std::clamp(t, 0.0f, 1.0f));
    t += Time().DeltaTime() * kStopCurveRate;
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
  if (myBrain) myBrain->ResetBrain();
}

void AiFollow::ResetActions() {
  Jumped = false;
  Tackled = false;
  RunSpeed = AiData::Instance()->runSpeed * engine::Random::Range(kResetSpeedMin, kResetSpeedMax);
  StartSlowDown();
}

void AiFollow::Disable() {
  StartSlowDown();
  operational = false;
}

void AiFollow::StartSlowDown() {
  // One slow-down at a time: the newest start speed is the one that counts.
  StopRoutine(slowDown);
  slowDown = StartRoutine(SlowlyStopFollowing());
}

engine::Routine AiFollow::SlowlyStopFollowing() {
  const float start = RunSpeed;
  float t = 0.0f;
  // The target speed is above 0, so from any positive start this never ends: it keeps writing
  // the walking speed for as long as the chaser exists.
  while (RunSpeed > 0.0f) {
    RunSpeed = start + (kSlowDownTarget - start) * std::clamp(t, 0.0f, 1.0f);
    t += Time().DeltaTime() * kSlowDownRate;
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
}
