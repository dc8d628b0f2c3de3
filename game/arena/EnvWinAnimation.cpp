/*
 * Moves one spectator row by two routines in sequence: InitJump glides it from wherever it is to
 * rest, then starts jumpUpAndDown, which samples the curve once per frame.
 */
#include "game/arena/EnvWinAnimation.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/time/Clock.h"

void EnvWinAnimation::Awake() {
  // Read at once rather than at Start: a reaction may reach a row in the frame its stand is made.
  origPos = transform().localPosition;
  tempHeight = origPos;
}

void EnvWinAnimation::StartJump(const engine::FloatCurve& jumpCurve, float speed) {
  // Otherwise an earlier jump's routine would keep writing the same localPosition.
  StopAllRoutines();
  StartRoutine(InitJump(jumpCurve, speed));
}

engine::Routine EnvWinAnimation::InitJump(const engine::FloatCurve& jumpCurve, float speed) {
  const engine::Vec3 start = transform().localPosition;
  float t = 0.0f;
  while (t <= 1.0f) {
    transform().localPosition = start + (origPos - start) * std::clamp(t, 0.0f, 1.0f);
    t += Time().DeltaTime() * kReturnRate;
    co_await engine::NextFrame{};
  }
  StartRoutine(jumpUpAndDown(jumpCurve, speed));
}

engine::Routine EnvWinAnimation::jumpUpAndDown(const engine::FloatCurve& jumpCurve, float speed) {
  float t = 0.0f;
  // `speed` must be positive or t never passes 10; at speed 5 a jump lasts 2 game seconds.
  while (t <= kJumpCurveLength) {
    tempHeight.y = jumpCurve.Evaluate(t);
    transform().localPosition = tempHeight;
    t += Time().DeltaTime() * speed;
    co_await engine::NextFrame{};
  }
}
