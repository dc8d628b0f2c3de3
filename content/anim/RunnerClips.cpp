/*
 * Makes the runner's clips by computing whole-body poses as functions of time and sampling them
 * into keys. Idle and dodge vary a pose at every sample, while jump and shot ease between a few
 * fixed poses. Where the body moves over set feet, the order is the same: measure or choose the
 * ankles, move the pelvis, then solve the legs last, because the solver reads the pelvis and
 * replaces the leg rotations.
 */
#include "content/anim/RunnerClips.h"

#include <algorithm>
#include <cmath>

#include "content/anim/LegIk.h"
#include "content/anim/PoseClip.h"
#include "content/anim/RunnerAnimation.h"
#include "content/characters/HumanoidProportions.h"

namespace content {

namespace {

using engine::Vec3;
constexpr float kTau = 6.28318530718f;
constexpr float kGround = proportions::kAnkleHeight;
// Sideways distance of each foot from the middle, so the two stand 0.26 apart.
constexpr float kFeetApart = 0.13f;

/// Standing with the ball, knees soft, feet `spread` apart and `split` forward/back.
HumanoidPose Stance(float pelvisHeight, float leftForward = 0.0f, float rightForward = 0.0f, float spread = kFeetApart) {
  HumanoidPose pose;
  pose.pelvisPosition.y = pelvisHeight;
  pose.Turn(Bone::LeftUpperArm, {-6.0f, 0.0f, -7.0f});
  pose.Turn(Bone::LeftLowerArm, {-20.0f, 0.0f, 0.0f});
  CarryBall(pose);
  // Comes after the pelvis height is set, as the legs are solved from it.
  PlaceAnkles(pose, {Vec3(-spread, kGround, leftForward), Vec3(spread, kGround, rightForward)});
  return pose;
}

/// Re-solves the legs after the pelvis of `pose` changed, feet where they were in `feet`.
HumanoidPose Planted(HumanoidPose pose, const AnklePlacement& feet) {
  PlaceAnkles(pose, feet);
  return pose;
}

}  // namespace

RunCycle RunnerRunCycle() {
  RunCycle cycle;
  cycle.cycleSeconds = kRunnerRunCycleSeconds;
  cycle.speed = kRunnerStrideSpeed;
  cycle.carriesBall = true;
  return cycle;
}

std::shared_ptr<engine::AnimationClip> MakeRunnerIdleClip() {
  // Breathing twice a loop and a slow shift of weight from foot to foot, feet planted.
  return SampleClip("idle", kRunnerIdleSeconds, true, [](float seconds) {
    // Runs through one full turn over the clip. The motions below use whole multiples of it, so
    // the last key meets the first; a fractional multiple would make the loop jump.
    const float loop = kTau * seconds / kRunnerIdleSeconds;
    HumanoidPose pose = Stance(0.955f, 0.02f, -0.05f);
    // Measured before the pelvis sways; taken later, the feet would sway with it.
    const AnklePlacement feet = AnklesOf(pose);
    pose.pelvisPosition.x = 0.025f * std::sin(loop);
    pose.pelvisPosition.y += 0.006f * std::sin(2.0f * loop);
    pose.Turn(Bone::Pelvis, {2.0f, 4.0f * std::sin(loop), 2.5f * std::sin(loop)});
    pose.Turn(Bone::Spine, {2.0f + 1.5f * std::sin(2.0f * loop), -3.0f * std::sin(loop), -3.5f * std::sin(loop)});
    // The constant offset puts the head about 0.38 s ahead of the hips without breaking the loop.
    pose.Turn(Bone::Head, {-3.0f, 8.0f * std::sin(loop + 1.0f), 1.0f * std::sin(loop)});
    return Planted(pose, feet);
  }, 20.0f);
}

std::shared_ptr<engine::AnimationClip> MakeRunnerRunClip() {
  const RunCycle cycle = RunnerRunCycle();
  // Exactly one cycle is sampled, so the end comes round to the pose it began with.
  return SampleClip("run", cycle.cycleSeconds, true, [cycle](float seconds) { return RunPoseAt(cycle, seconds); });
}

std::shared_ptr<engine::AnimationClip> MakeRunnerDodgeClip(int side) {
  const float s = side >= 0 ? 1.0f : -1.0f;
  const RunCycle cycle = RunnerRunCycle();
  // Still running, he leans into the dodge and pushes off the outside foot; the lean peaks as
  // the slide gets going and eases off by the end.
  auto clip = SampleClip(side >= 0 ? "dodge right" : "dodge left", kRunnerDodgeSeconds, false, [cycle, s](float seconds) {
    const float t = std::clamp(seconds / kRunnerDodgeSeconds, 0.0f, 1.0f);
    // The inner power brings the peak forward, to t = 0.37 or about 0.22 s. At t = 1 the sine can
    // round to just below zero, and a negative base with power 1.5 would give NaN, hence the max.
    const float lean = std::pow(std::max(0.0f, std::sin(3.14159265f * std::pow(t, 0.7f))), 1.5f);
    HumanoidPose pose = RunPoseAt(cycle, seconds);
    // The running feet before any lean. At full lean the outside foot then goes 0.2 outwards and
    // the inside foot 0.08 towards the dodge.
    AnklePlacement feet = AnklesOf(pose);
    (s > 0.0f ? feet.left : feet.right).x -= s * 0.2f * lean;
    (s > 0.0f ? feet.right : feet.left).x += s * 0.08f * lean;
    pose.pelvisPosition.x = s * 0.06f * lean;
    pose.pelvisPosition.y -= 0.05f * lean;
    // Multiplied from the left, so the tilt is about the parent's z axis, on top of the run's own
    // turn. A negative angle tips the body towards +x, the right.
    pose[Bone::Pelvis] = engine::AngleAxis(-s * 16.0f * lean, {0.0f, 0.0f, 1.0f}) * pose[Bone::Pelvis];
    pose[Bone::Spine] = engine::AngleAxis(-s * 10.0f * lean, {0.0f, 0.0f, 1.0f}) * pose[Bone::Spine];
    // Tilts against the 16 and 10 degrees of pelvis and spine, keeping the head more upright.
    pose[Bone::Head] = engine::AngleAxis(s * 12.0f * lean, {0.0f, 0.0f, 1.0f}) * pose[Bone::Head];
    // The free arm flies out for balance.
    pose[Bone::LeftUpperArm] = engine::AngleAxis(-35.0f * lean, {0.0f, 0.0f, 1.0f}) * pose[Bone::LeftUpperArm];
    return Planted(pose, feet);
  });
  // Chosen by the same test as the lean, so a side of 0 counts as right in both.
  clip->AddEvent(kRunnerDodgeEventSeconds, side >= 0 ? "CommandDodgeRight" : "CommandDodgeLeft");
  return clip;
}

std::shared_ptr<engine::AnimationClip> MakeRunnerJumpClip() {
  // Crouch, spring, knees tucked up high, reach down and land.
  auto tuck = [](float pelvisHeight, float ankleHeight, float ankleForward, float lean, float arm) {
    HumanoidPose pose;
    // The pelvis stays between 0.79 and 0.98 in all the keys: the clip shows the leap by drawing
    // the ankles up to 0.5 beneath it, not by raising the body.
    pose.pelvisPosition.y = pelvisHeight;
    pose.Turn(Bone::Pelvis, {lean * 0.5f, 0.0f, 0.0f});
    pose.Turn(Bone::Spine, {lean * 0.5f, 0.0f, 0.0f});
    pose.Turn(Bone::Head, {-lean * 0.7f, 0.0f, 0.0f});
    pose.Turn(Bone::LeftUpperArm, {arm, 0.0f, -15.0f});
    pose.Turn(Bone::LeftLowerArm, {-50.0f, 0.0f, 0.0f});
    CarryBall(pose);
    PlaceAnkles(pose, {Vec3(-0.12f, ankleHeight, ankleForward), Vec3(0.12f, ankleHeight, ankleForward)});
    return pose;
  };
  // Times must ascend for the lookup. The first and last poses are the same, so the landing ends
  // in the stance the crouch began from.
  const TimedPose keys[] = {
      {0.0f, tuck(0.9f, kGround, 0.02f, 12.0f, -10.0f)},   {0.12f, tuck(0.79f, kGround, 0.06f, 28.0f, 35.0f)},
      {0.24f, tuck(0.98f, 0.02f, -0.12f, 8.0f, -120.0f)},  {0.45f, tuck(0.95f, 0.5f, 0.08f, 18.0f, -70.0f)},
      {0.68f, tuck(0.95f, 0.38f, 0.1f, 14.0f, -60.0f)},    {0.84f, tuck(0.95f, 0.1f, 0.12f, 8.0f, -40.0f)},
      {0.92f, tuck(0.82f, kGround, 0.06f, 22.0f, -20.0f)}, {1.0f, tuck(0.9f, kGround, 0.02f, 12.0f, -10.0f)},
  };
  // Capturing the local keys by reference works because sampling finishes before this function
  // returns; the lambda must not be kept.
  return SampleClip("jump", kRunnerJumpSeconds, false, [&keys](float seconds) { return EasedPoseAt(keys, seconds); },
                    30.0f);
}

std::shared_ptr<engine::AnimationClip> MakeRunnerShotClip() {
  // Quarterback's throw: step into it with the left foot, the ball drawn back past the ear, the
  // arm whipping over the top and following through across the body.
  auto throwing = [](float arm, float elbow, float twist, float lean, float leftArm) {
    HumanoidPose pose = Stance(0.9f, 0.3f, -0.22f, 0.12f);
    // Fixed before the hips twist, so the throw turns over still feet.
    const AnklePlacement feet = AnklesOf(pose);
    pose.Turn(Bone::Pelvis, {lean * 0.4f, twist * 0.5f, 0.0f});
    pose.Turn(Bone::Spine, {lean * 0.6f, twist * 0.6f, 0.0f});
    // The twists nearly cancel: for 35 degrees, 17.5 + 21 - 35 leaves 3.5, so the face stays on
    // the target line.
    pose.Turn(Bone::Head, {-lean * 0.5f, -twist, 0.0f});
    pose.Turn(Bone::RightUpperArm, {arm, 0.0f, 12.0f});
    pose.Turn(Bone::RightLowerArm, {elbow, 0.0f, 0.0f});
    pose.Turn(Bone::LeftUpperArm, {leftArm, 0.0f, -12.0f});
    pose.Turn(Bone::LeftLowerArm, {-25.0f, 0.0f, 0.0f});
    return Planted(pose, feet);
  };
  HumanoidPose ready = Stance(0.93f, 0.1f, -0.08f);
  // The throwing arm climbs 150, 205, 265, 320, one way over the top in steps of at most 60
  // degrees. The left foot's step from 0.1 to 0.3 forward falls in the first 0.3 s. The release
  // pose shares its time with the "Shoot" event, which must stay between 0.3 and 0.65 to keep the
  // keys in order.
  const TimedPose keys[] = {
      {0.0f, ready},
      {0.3f, throwing(150.0f, -85.0f, 35.0f, -6.0f, -80.0f)},
      {kRunnerShootEventSeconds, throwing(205.0f, -25.0f, -15.0f, 14.0f, 10.0f)},
      {0.65f, throwing(265.0f, -10.0f, -30.0f, 24.0f, 25.0f)},
      {kRunnerShotSeconds, throwing(320.0f, -30.0f, -20.0f, 14.0f, 5.0f)},
  };
  auto clip = SampleClip("shot", kRunnerShotSeconds, false, [&keys](float seconds) { return EasedPoseAt(keys, seconds); },
                         30.0f);
  clip->AddEvent(kRunnerStickBallEventSeconds, "StickBallToFollow");
  clip->AddEvent(kRunnerShootEventSeconds, "Shoot");
  return clip;
}

}  // namespace content
