#include "content/anim/ChaserClips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/anim/ChaserAnimation.h"
#include "content/anim/LegIk.h"
#include "content/anim/PoseClip.h"
#include "content/characters/HumanoidProportions.h"

namespace content {

namespace {

using engine::Quat;
using engine::Vec3;
constexpr float kTau = 6.28318530718f;
constexpr float kGround = proportions::kAnkleHeight;
// The shoes hang from the shins without an ankle of their own; the chasers' clips turn them by
// name so a planted foot lies flat and a lifted one points along the shin.
constexpr const char* kLeftShoe = "LeftShoe";
constexpr const char* kRightShoe = "RightShoe";
constexpr float kPointedToeDegrees = 70.0f;   // about the shin's x: the toe swung down the shin
constexpr float kFlatFootClearance = 0.12f;   // ankle height over its planted height where the foot is pointed

/// Both arms at once, the left mirroring the right: `upper` is the right shoulder's turn (x
/// swings the arm forward when negative, z lifts it out to his side), `elbow` the bend (negative).
void Arms(HumanoidPose& pose, Vec3 upper, float elbow) {
  pose.Turn(Bone::RightUpperArm, upper);
  pose.Turn(Bone::LeftUpperArm, {upper.x, -upper.y, -upper.z});
  pose.Turn(Bone::RightLowerArm, {elbow, 0.0f, 0.0f});
  pose.Turn(Bone::LeftLowerArm, {elbow, 0.0f, 0.0f});
}

/// On his feet: the pelvis at `height` and `forward`, the body bent forward by `lean` degrees
/// (pelvis and spine sharing it), the head turned by `look` (negative: up), the ankles planted
/// `spread` out to each side and the given distances forward.
HumanoidPose Crouch(float height, float forward, float lean, float look, float leftFoot, float rightFoot,
                    float spread = 0.15f) {
  HumanoidPose pose;
  pose.pelvisPosition = {0.0f, height, forward};
  pose.Turn(Bone::Pelvis, {lean * 0.55f, 0.0f, 0.0f});
  pose.Turn(Bone::Spine, {lean * 0.45f, 0.0f, 0.0f});
  pose.Turn(Bone::Head, {look, 0.0f, 0.0f});
  PlaceAnkles(pose, {Vec3(-spread, kGround, leftFoot), Vec3(spread, kGround, rightFoot)});
  return pose;
}

/// Stretched out, in the air or on the turf: the body pitched forward by `pitch` degrees, the
/// thighs turned `hips` back from the body's line (legs trailing straight at 0) and the knees
/// bent by `knees`, so the shins lift behind.
HumanoidPose Flat(float height, float forward, float pitch, float look, float hips, float knees) {
  HumanoidPose pose;
  pose.pelvisPosition = {0.0f, height, forward};
  pose.Turn(Bone::Pelvis, {pitch * 0.8f, 0.0f, 0.0f});
  pose.Turn(Bone::Spine, {pitch * 0.2f, 0.0f, 0.0f});
  pose.Turn(Bone::Head, {look, 0.0f, 0.0f});
  const float thigh = pitch * 0.2f + hips;
  pose.Turn(Bone::LeftUpperLeg, {thigh, 0.0f, -5.0f});
  pose.Turn(Bone::RightUpperLeg, {thigh, 0.0f, 5.0f});
  pose.Turn(Bone::LeftLowerLeg, {knees, 0.0f, 0.0f});
  pose.Turn(Bone::RightLowerLeg, {knees * 0.8f, 0.0f, 0.0f});
  return pose;
}

HumanoidPose WithArms(HumanoidPose pose, Vec3 upper, float elbow) {
  Arms(pose, upper, elbow);
  return pose;
}

/// From lying on his chest (at `start`) back onto his feet, leaning into the run by `end`.
void AppendGetUp(std::vector<TimedPose>& keys, float start, float end) {
  const float span = end - start;
  // Hands under the shoulders and knees drawn in, then a crouch over planted feet.
  keys.push_back({start + span * 0.4f, WithArms(Flat(0.58f, 0.22f, 58.0f, -45.0f, -55.0f, 125.0f), {-62.0f, 0.0f, 14.0f}, -8.0f)});
  keys.push_back({start + span * 0.7f, WithArms(Crouch(0.66f, 0.12f, 38.0f, -28.0f, 0.14f, -0.12f), {-25.0f, 0.0f, 22.0f}, -45.0f)});
  keys.push_back({end, WithArms(Crouch(0.85f, 0.0f, 18.0f, -16.0f, 0.1f, -0.14f, 0.13f), {-20.0f, 0.0f, 8.0f}, -80.0f)});
}

/// A shoe's turn in its shin for `pose`: flat on the turf, heading the way the shin does, while
/// the ankle is down, pointed along the shin once it is off the ground, and between the two.
Quat ShoeTurn(const HumanoidPose& pose, Bone upperLeg, Bone lowerLeg, float ankleHeight) {
  const Quat shin = pose[Bone::Pelvis] * pose[upperLeg] * pose[lowerLeg];
  const Quat pointed = engine::AngleAxis(kPointedToeDegrees, {1.0f, 0.0f, 0.0f});
  Vec3 heading = engine::Rotate(shin, {0.0f, 0.0f, 1.0f});
  heading.y = 0.0f;
  if (glm::length(heading) < 1e-3f) return pointed;
  const Quat flat = glm::inverse(shin) * engine::LookRotation(glm::normalize(heading), {0.0f, 1.0f, 0.0f});
  return engine::Slerp(flat, pointed, std::clamp((ankleHeight - kGround) / kFlatFootClearance, 0.0f, 1.0f));
}

/// A clip sampled from `poseAt` `keysPerSecond` times a second, its shoes keyed with it, turned
/// to face the model's +x as every chaser clip does.
std::shared_ptr<engine::AnimationClip> ChaserClip(std::string name, float seconds, bool loop,
                                                  const std::function<HumanoidPose(float)>& poseAt, float keysPerSecond) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = std::move(name);
  clip->lengthSeconds = seconds;
  clip->loop = loop;
  const int intervals = std::max(1, static_cast<int>(std::ceil(seconds * keysPerSecond)));
  for (int k = 0; k <= intervals; ++k) {
    const float t = seconds * static_cast<float>(k) / static_cast<float>(intervals);
    const HumanoidPose pose = poseAt(t);
    const AnklePlacement ankles = AnklesOf(pose);
    AddPoseKey(*clip, t, Turned(pose, kChaserClipYawDegrees));
    // In the shins' own frames, which the turn of the whole figure leaves alone.
    clip->AddRotationKey(kLeftShoe, t, ShoeTurn(pose, Bone::LeftUpperLeg, Bone::LeftLowerLeg, ankles.left.y));
    clip->AddRotationKey(kRightShoe, t, ShoeTurn(pose, Bone::RightUpperLeg, Bone::RightLowerLeg, ankles.right.y));
  }
  return clip;
}

std::shared_ptr<engine::AnimationClip> KeyedClip(std::string name, float seconds, std::vector<TimedPose> keys) {
  return ChaserClip(std::move(name), seconds, false,
                    [keys = std::move(keys)](float t) { return EasedPoseAt(keys, t); }, 30.0f);
}

}  // namespace

RunCycle ChaserRunCycle() {
  RunCycle cycle;
  cycle.cycleSeconds = kChaserRunCycleSeconds;
  cycle.speed = kChaserStrideSpeed;
  // Heavier men at a lower pace than the runner: longer on each foot, lower, leaning in.
  cycle.stanceShare = 0.26f;
  cycle.pelvisLow = 0.86f;
  cycle.pelvisHigh = 0.9f;
  cycle.leanDegrees = 16.0f;
  cycle.carriesBall = false;
  return cycle;
}

std::shared_ptr<engine::AnimationClip> MakeChaserIdleClip() {
  // Bouncing lightly on the balls of his feet, shifting his weight and looking about, arms loose.
  return ChaserClip("chaser idle", kChaserIdleSeconds, true, [](float seconds) {
    const float loop = kTau * seconds / kChaserIdleSeconds;
    HumanoidPose pose = Crouch(0.92f, 0.0f, 8.0f, -4.0f, 0.05f, -0.06f, 0.17f);
    const AnklePlacement feet = AnklesOf(pose);
    pose.pelvisPosition.x = 0.03f * std::sin(loop);
    pose.pelvisPosition.y += 0.012f * std::sin(2.0f * loop);
    pose.Turn(Bone::Pelvis, {5.0f, 5.0f * std::sin(loop), 2.5f * std::sin(loop)});
    pose.Turn(Bone::Spine, {4.0f + 2.0f * std::sin(2.0f * loop), -4.0f * std::sin(loop), -3.0f * std::sin(loop)});
    pose.Turn(Bone::Head, {-6.0f, 24.0f * std::sin(loop + 0.8f), 0.0f});
    Arms(pose, {-12.0f - 5.0f * std::sin(2.0f * loop), 0.0f, 12.0f}, -35.0f - 8.0f * std::sin(2.0f * loop));
    PlaceAnkles(pose, feet);
    return pose;
  }, 20.0f);
}

std::shared_ptr<engine::AnimationClip> MakeChaserReadyClip() {
  std::vector<TimedPose> keys = {
      {0.0f, WithArms(Crouch(0.9f, 0.0f, 10.0f, -6.0f, 0.05f, -0.06f, 0.17f), {-14.0f, 0.0f, 12.0f}, -35.0f)},
      {kChaserReadySeconds, WithArms(Crouch(0.8f, 0.0f, 30.0f, -24.0f, 0.14f, -0.2f, 0.16f), {-40.0f, 0.0f, 22.0f}, -55.0f)},
  };
  return KeyedClip("chaser ready", kChaserReadySeconds, std::move(keys));
}

std::shared_ptr<engine::AnimationClip> MakeChaserRunClip() {
  const RunCycle cycle = ChaserRunCycle();
  return ChaserClip("chaser run", cycle.cycleSeconds, true, [cycle](float seconds) { return RunPoseAt(cycle, seconds); },
                    60.0f);
}

std::shared_ptr<engine::AnimationClip> MakeChaserDiveClip() {
  // Launched off both feet, flat out with the arms reaching, onto the chest, sliding, and up.
  HumanoidPose launch = Crouch(0.98f, 0.2f, 55.0f, -40.0f, -0.4f, -0.55f, 0.12f);
  std::vector<TimedPose> keys = {
      {0.0f, WithArms(Crouch(0.8f, 0.0f, 30.0f, -25.0f, 0.1f, -0.18f), {35.0f, 0.0f, 18.0f}, -30.0f)},
      {0.12f, WithArms(launch, {-140.0f, 0.0f, 15.0f}, -15.0f)},
      {0.32f, WithArms(Flat(1.0f, 0.3f, 80.0f, -62.0f, 10.0f, 25.0f), {-172.0f, 0.0f, 14.0f}, -8.0f)},
      {kChaserDiveLandingSeconds, WithArms(Flat(0.26f, 0.35f, 86.0f, -70.0f, 6.0f, 40.0f), {-168.0f, 0.0f, 20.0f}, -10.0f)},
      {1.05f, WithArms(Flat(0.25f, 0.35f, 87.0f, -62.0f, 4.0f, 45.0f), {-160.0f, 0.0f, 24.0f}, -20.0f)},
  };
  AppendGetUp(keys, 1.05f, kChaserDiveSeconds);
  auto clip = KeyedClip("chaser dive", kChaserDiveSeconds, std::move(keys));
  clip->AddEvent(kChaserDiveTurnEventSeconds, "RotationOnJump");
  clip->AddEvent(kChaserDiveLandingSeconds, "DisablePelvisCollider");
  return clip;
}

std::shared_ptr<engine::AnimationClip> MakeChaserTackleClip() {
  // Head up and shoulders low, driving off the back foot with the arms wrapping, then down.
  HumanoidPose drive = Crouch(0.66f, 0.1f, 55.0f, -45.0f, 0.3f, -0.55f, 0.13f);
  drive.Turn(Bone::Spine, {55.0f * 0.45f, 10.0f, 0.0f});
  HumanoidPose extended = Crouch(0.6f, 0.25f, 68.0f, -55.0f, 0.35f, -0.6f, 0.13f);
  extended.Turn(Bone::Spine, {68.0f * 0.45f, 14.0f, 0.0f});
  std::vector<TimedPose> keys = {
      {0.0f, WithArms(Crouch(0.74f, 0.0f, 38.0f, -30.0f, 0.22f, -0.22f, 0.16f), {-55.0f, 0.0f, 28.0f}, -60.0f)},
      {0.18f, WithArms(drive, {-85.0f, 0.0f, 38.0f}, -45.0f)},
      {0.45f, WithArms(extended, {-95.0f, 0.0f, 18.0f}, -75.0f)},
      {0.58f, WithArms(Flat(0.56f, 0.32f, 70.0f, -55.0f, -50.0f, 110.0f), {-120.0f, 0.0f, 15.0f}, -60.0f)},
      {kChaserTackleDownSeconds, WithArms(Flat(0.28f, 0.4f, 84.0f, -65.0f, 8.0f, 55.0f), {-150.0f, 0.0f, 15.0f}, -40.0f)},
      {0.95f, WithArms(Flat(0.25f, 0.4f, 86.0f, -62.0f, 6.0f, 50.0f), {-155.0f, 0.0f, 22.0f}, -30.0f)},
  };
  AppendGetUp(keys, 0.95f, kChaserTackleSeconds);
  auto clip = KeyedClip("chaser tackle", kChaserTackleSeconds, std::move(keys));
  clip->AddEvent(kChaserTackleDownSeconds, "DisablePelvisCollider");
  return clip;
}

}  // namespace content
