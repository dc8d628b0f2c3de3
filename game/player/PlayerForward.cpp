/*
 * Each move is a routine that writes the body's local position once per frame in scaled game time,
 * so slow motion stretches it. DodgeOnControls only starts the animation and raises OnAction; the
 * slide itself begins when Dodge(bool) is called by the clip's event. Both moves finish by
 * lowering OnAction and restoring the shake amplitude that Start read from the camera. A dodge
 * then reports to PlayerCommand, while a jump runs the callback it was given.
 */
#include "game/player/PlayerForward.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/GameEvents.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"
#include "game/path/MoveOnPath.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerCommand.h"

void PlayerForward::Start() {
  myAnimator = GetComponentInChildren<PlayerAnimator>(true);
  if (vcam) vcmNoise = vcam->gameObject().GetComponent<engine::CameraNoiseStage>();
  // Read once, before a move has silenced the shake; this is the value each finished move puts
  // back.
  if (vcmNoise) defaultNoiseAmp = vcmNoise->amplitudeGain;
}

void PlayerForward::SetNoiseGain(float gain) {
  if (vcmNoise) vcmNoise->amplitudeGain = gain;
}

void PlayerForward::Dodge(bool right) { StartRoutine(Dodge(kDodgeSpeed, right ? 1 : -1)); }

engine::Routine PlayerForward::Dodge(float speed, int direction) {
  engine::GameEvents::Emit("Dodge", {{"dir", direction > 0 ? "Right" : "Left"}});
  SetNoiseGain(0.0f);
  const engine::Vec3 startPos = playerBody->localPosition;
  const engine::Vec3 targetPos = startPos + dodgeOffset * static_cast<float>(direction);
  float lerpValue = 0.0f;
  do {
    playerBody->localPosition = engine::Lerp(startPos, targetPos, std::clamp(lerpValue, 0.0f, 1.0f));
    lerpValue += Time().DeltaTime() * speed;
    co_await engine::NextFrame{};
  } while (lerpValue <= 1.0f);

  // The way back carries a bonus on the path.
  MoveOnPath::Instance()->ChangeSpeedOnDodge(1);
  // The return starts from the exact far point, even if the last frame of the way out stopped a
  // little short of it.
  lerpValue = 0.0f;
  do {
    playerBody->localPosition = engine::Lerp(targetPos, startPos, std::clamp(lerpValue, 0.0f, 1.0f));
    lerpValue += Time().DeltaTime() * speed * kDodgeReturnFactor;
    co_await engine::NextFrame{};
  } while (lerpValue <= 1.0f);

  MoveOnPath::Instance()->ChangeSpeedOnDodge(-1);
  // The loop ends without writing the value that passed 1. With 0.02 s frames the return advances
  // 0.08 a frame and last writes 0.96, which leaves 0.1 of a 2.5 unit offset to close here.
  playerBody->localPosition = startPos;
  OnAction = false;
  SetNoiseGain(defaultNoiseAmp);
  engine::GameEvents::Emit("MoveEnd", {{"move", "Dodge"}});
  PlayerCommand::Instance()->OnCommandFinished();
}

void PlayerForward::PlayerJump(Callback callback) {
  StartRoutine(JumpBodyUp(std::move(callback)));
  myAnimator->PlayerJump();
}

void PlayerForward::FixJumpCurve() {
  std::vector<engine::Keyframe> keys = DodgeJumpCurve.Keys();
  defaultHeight = playerBody->localPosition.y;
  // With too few keys the curve stays as it was, and the jump still runs along it.
  if (keys.size() < 3) {
    engine::Log::Error("PlayerForward: the jump curve needs three keys (take-off, top, landing)");
    return;
  }
  // Only values change for the first two keys, so their authored times still shape the rise. A
  // take-off at height 0.5 gives 0.5, 2.5 and 0.5.
  keys[0].value = defaultHeight;
  keys[1].value = defaultHeight + kJumpRise;
  keys[2].value = defaultHeight;
  keys[2].time = kJumpLandingKeySeconds;
  DodgeJumpCurve.SetKeys(std::move(keys));
}

engine::Routine PlayerForward::JumpBodyUp(Callback callback) {
  engine::GameEvents::Emit("Jump");
  FixJumpCurve();
  SetNoiseGain(0.0f);
  if (onJumpStart) onJumpStart();
  float lerpValue = 0.0f;  // the jump's elapsed game seconds
  do {
    // x and z are read afresh: a jump changes only the height.
    jumpTempPos = playerBody->localPosition;
    jumpTempPos.y = DodgeJumpCurve.Evaluate(lerpValue);
    playerBody->localPosition = jumpTempPos;
    lerpValue += Time().DeltaTime();
    co_await engine::NextFrame{};
  } while (lerpValue <= kJumpSeconds);

  // Lowered before the end bindings and the callback run, so they already see the move as over.
  OnAction = false;
  SetNoiseGain(defaultNoiseAmp);
  if (onJumpEnd) onJumpEnd();
  engine::GameEvents::Emit("MoveEnd", {{"move", "Jump"}});
  if (callback) callback();
}

void PlayerForward::DodgeOnControls(bool right) {
  if (right) {
    myAnimator->DodgeRight();
  } else {
    myAnimator->DodgeLeft();
  }
  OnAction = true;
}

void PlayerForward::FixParentChildPosition() {
  // The body is detached first because moving this object would otherwise carry it along.
  // Re-attached with its world pose kept, it ends at local offset zero.
  playerBody->SetParent(nullptr, true);
  transform().SetPosition(playerBody->Position());
  playerBody->SetParent(&transform(), true);
  StartRoutine(RotateToFaceTheEnd());
}

engine::Routine PlayerForward::RotateToFaceTheEnd() {
  const engine::Quat startRot = transform().Rotation();
  const engine::Quat targetRot = engine::EulerToQuat({0.0f, 0.0f, 1.0f});
  float lerpValue = 0.0f;
  do {
    // The roll is dropped every frame, so he ends upright.
    const engine::Vec3 euler = engine::QuatToEuler(engine::Nlerp(startRot, targetRot, std::clamp(lerpValue, 0.0f, 1.0f)));
    transform().SetEulerAngles({euler.x, euler.y, 0.0f});
    lerpValue += kTurnRate * Time().DeltaTime();
    co_await engine::NextFrame{};
  } while (lerpValue <= 1.0f);
}

void PlayerForward::Disable() {
  // Routines stop first: one left running would restore the shake at its end. A stopped move skips
  // its closing steps, so no MoveEnd event or callback follows.
  StopAllRoutines();
  SetNoiseGain(0.0f);
  Time().SetTimeScale(1.0f);
  SetEnabled(false);
}
