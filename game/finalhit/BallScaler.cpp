#include "game/finalhit/BallScaler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/finalhit/AiBoss.h"

void BallScaler::Awake() {
  Singleton::Awake();
  MinScale = engine::Vec3(0.5f);
  MaxScale = engine::Vec3(5.0f);
  scaleTime = 0.35f;
  currentScaleMagnitude = 1.0f;
  if (playerBall) playerTransform = &playerBall->Root();
}

void BallScaler::ScaleUp() {
  ++ballsCollected;
  // The cap is tested before the step, so the last ball collected below it overshoots: 9.4.
  if (currentScaleMagnitude > glm::length(MaxScale)) return;
  currentScaleMagnitude += scaleChangeAmount;
  currentScale = engine::Vec3(currentScaleMagnitude);
  // Real time: a ball taken while the tutorial has frozen the game still grows at once.
  if (playerBall) engine::TweenScale(*playerBall, currentScale, scaleTime, {scaleUpType, true});
}

void BallScaler::ScaleDown() {
  if (currentScaleMagnitude < glm::length(MinScale)) return;
  // Two steps down from a small ball would give a negative scale, a ball turned inside out.
  currentScaleMagnitude = std::max(currentScaleMagnitude - 2.0f * scaleChangeAmount, glm::length(MinScale));
  currentScale = engine::Vec3(currentScaleMagnitude);
  if (playerBall) engine::TweenScale(*playerBall, currentScale, scaleTime, {scaleUpType, false});
}

void BallScaler::FacePlayerToShootDirection() {
  const AiBoss* boss = AiBoss::Existing();
  if (!boss || !boss->hitPoint || !playerTransform) return;
  const engine::Vec3 toBoss = boss->hitPoint->Position() - playerTransform->Position();
  playerTransform->SetRotation(engine::LookRotation(toBoss, {0.0f, 1.0f, 0.0f}));
}

float BallScaler::GetScaleMult() const { return currentScaleMagnitude * kForcePerScale; }

void BallScaler::MoveToBossTarget() {
  if (!playerBall) return;
  playerBall->SetParent(nullptr, true);
  StartRoutine(MoveToBossTargetRoutine());
}

engine::Routine BallScaler::MoveToBossTargetRoutine() {
  AiBoss* boss = AiBoss::Existing();
  if (!playerBall || !boss || !boss->hitPoint) co_return;
  float progress = 0.0f;
  // Both ends are taken now: the ball flies at where the boss stood when it left the hand.
  const engine::Vec3 start = playerBall->Position();
  const engine::Vec3 target = boss->hitPoint->Position();
  while (progress <= 1.0f) {
    if (!playerBall) co_return;
    playerBall->SetPosition(engine::Lerp(start, target, progress));
    progress += kFlightRate * Time().DeltaTime();
    co_await engine::NextFrame{};
  }
  // The hit is the flight's end, touching or not; from here the ball drops and bounces freely.
  if (playerBall && !playerBall->gameObject().GetComponent<engine::Rigidbody>()) {
    playerBall->gameObject().AddComponent<engine::Rigidbody>();
  }
  if (AiBoss* struck = AiBoss::Existing()) struck->AddHitForce(GetScaleMult());
}
