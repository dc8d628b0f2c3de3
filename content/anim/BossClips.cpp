#include "content/anim/BossClips.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/anim/LegIk.h"
#include "content/anim/PoseClip.h"
#include "content/characters/HumanoidProportions.h"
#include "game/finalhit/AiBoss.h"

namespace content {

namespace {

using engine::Vec3;
constexpr float kTau = 6.28318530718f;
constexpr float kGround = proportions::kAnkleHeight;
const Vec3 kRoll{0.0f, 0.0f, 1.0f};

// The charge's first moment: he sinks into his set before the first step.
constexpr float kChargeLoadSeconds = 0.12f;
constexpr float kChargeWrapBlendSeconds = 0.14f;

// The bottom of a shoe along its sole, heel to tip, in its lower leg's space (the shoe sits
// 0.432 below the knee; see the figure's shoe mesh).
constexpr Vec3 kSole[] = {{0.0f, -0.474f, -0.075f}, {0.0f, -0.48f, 0.05f}, {0.0f, -0.468f, 0.15f}, {0.0f, -0.432f, 0.18f}};

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

/// The lowest point of one shoe's sole above the ground, in the model at scale 1.
float SoleHeight(const HumanoidPose& pose, Bone upperLeg, Bone lowerLeg, Vec3 hip) {
  const engine::Quat pelvis = pose[Bone::Pelvis];
  const engine::Quat upper = pelvis * pose[upperLeg];
  const engine::Quat lower = upper * pose[lowerLeg];
  const Vec3 knee = pose.pelvisPosition + engine::Rotate(pelvis, hip) +
                    engine::Rotate(upper, Vec3(0.0f, -proportions::kUpperLeg, 0.0f));
  float lowest = std::numeric_limits<float>::max();
  for (const Vec3& point : kSole) lowest = std::min(lowest, (knee + engine::Rotate(lower, point)).y);
  return lowest;
}

/// The shoe turns with the shin, so a bent knee tips its toe or heel into the ground: lifts
/// each such foot until its sole only touches it (the heel or toe comes up, as a real foot's
/// would). A twice-size figure would show every centimetre of it.
HumanoidPose KeepSolesUp(HumanoidPose pose) {
  for (int pass = 0; pass < 3; ++pass) {
    AnklePlacement feet = AnklesOf(pose);
    const float left = SoleHeight(pose, Bone::LeftUpperLeg, Bone::LeftLowerLeg, proportions::Mirrored(proportions::kRightHip));
    const float right = SoleHeight(pose, Bone::RightUpperLeg, Bone::RightLowerLeg, proportions::kRightHip);
    if (left >= -1e-4f && right >= -1e-4f) break;
    if (left < 0.0f) feet.left.y -= left;
    if (right < 0.0f) feet.right.y -= right;
    PlaceAnkles(pose, feet);
  }
  return pose;
}

/// Re-solves the legs after the pelvis of `pose` changed, feet where they were in `feet`.
HumanoidPose Planted(HumanoidPose pose, const AnklePlacement& feet) {
  PlaceAnkles(pose, feet);
  return KeepSolesUp(pose);
}

/// His ready stance: a big man's weight low between wide feet, fists held out from his hips.
HumanoidPose Braced() {
  HumanoidPose pose;
  pose.pelvisPosition.y = 0.955f;
  pose.Turn(Bone::Pelvis, {6.0f, 0.0f, 0.0f});
  pose.Turn(Bone::Spine, {6.0f, 0.0f, 0.0f});
  pose.Turn(Bone::Head, {-10.0f, 0.0f, 0.0f});
  pose.Turn(Bone::LeftUpperArm, {-14.0f, 0.0f, -26.0f});
  pose.Turn(Bone::RightUpperArm, {-14.0f, 0.0f, 26.0f});
  pose.Turn(Bone::LeftLowerArm, {-48.0f, 0.0f, 0.0f});
  pose.Turn(Bone::RightLowerArm, {-48.0f, 0.0f, 0.0f});
  PlaceAnkles(pose, {Vec3(-0.16f, kGround, 0.03f), Vec3(0.16f, kGround, -0.03f)});
  return pose;
}

/// Arms spread from his sides by `degrees` more than the pose holds them.
void WidenArms(HumanoidPose& pose, float degrees) {
  pose[Bone::LeftUpperArm] = engine::AngleAxis(-degrees, kRoll) * pose[Bone::LeftUpperArm];
  pose[Bone::RightUpperArm] = engine::AngleAxis(degrees, kRoll) * pose[Bone::RightUpperArm];
}

/// Both arms reaching ahead for the runner, swinging a little with the stride.
void ReachForward(HumanoidPose& pose, float swing) {
  pose.Turn(Bone::LeftUpperArm, {-62.0f - 12.0f * swing, 0.0f, -18.0f});
  pose.Turn(Bone::RightUpperArm, {-62.0f + 12.0f * swing, 0.0f, 18.0f});
  pose.Turn(Bone::LeftLowerArm, {-28.0f, 0.0f, 0.0f});
  pose.Turn(Bone::RightLowerArm, {-28.0f, 0.0f, 0.0f});
}

HumanoidPose ChargeSet() {
  HumanoidPose pose;
  pose.pelvisPosition = {0.0f, 0.86f, -0.03f};
  pose.Turn(Bone::Pelvis, {24.0f, 0.0f, 0.0f});
  pose.Turn(Bone::Spine, {16.0f, 0.0f, 0.0f});
  pose.Turn(Bone::Head, {-32.0f, 0.0f, 0.0f});
  ReachForward(pose, 0.0f);
  // Up on the ball of the back foot, ready to push.
  PlaceAnkles(pose, {Vec3(-0.18f, kGround + 0.04f, 0.1f), Vec3(0.18f, kGround + 0.1f, -0.2f)});
  return pose;
}

HumanoidPose ChargeStride(float seconds) {
  const RunCycle cycle = BossChargeCycle();
  HumanoidPose pose = RunPoseAt(cycle, seconds);
  ReachForward(pose, std::cos(kTau * seconds / cycle.cycleSeconds));
  return pose;
}

/// The tackle itself: low, driving through, arms closing round the runner's waist.
HumanoidPose WrapUp() {
  HumanoidPose pose;
  pose.pelvisPosition = {0.0f, 0.84f, 0.06f};
  pose.Turn(Bone::Pelvis, {22.0f, 0.0f, 0.0f});
  pose.Turn(Bone::Spine, {20.0f, 0.0f, 0.0f});
  pose.Turn(Bone::Head, {-30.0f, 0.0f, 0.0f});
  pose.Turn(Bone::LeftUpperArm, {-78.0f, 28.0f, -10.0f});
  pose.Turn(Bone::RightUpperArm, {-78.0f, -28.0f, 10.0f});
  pose.Turn(Bone::LeftLowerArm, {-62.0f, 0.0f, 0.0f});
  pose.Turn(Bone::RightLowerArm, {-62.0f, 0.0f, 0.0f});
  PlaceAnkles(pose, {Vec3(-0.16f, kGround + 0.03f, 0.3f), Vec3(0.18f, kGround + 0.12f, -0.34f)});
  return pose;
}

}  // namespace

RunCycle BossStrideCycle() {
  RunCycle cycle;
  cycle.cycleSeconds = 0.62f;
  cycle.speed = 5.0f;
  cycle.stanceShare = 0.29f;
  cycle.pelvisLow = 0.87f;
  cycle.pelvisHigh = 0.91f;
  cycle.leanDegrees = 8.0f;
  return cycle;
}

RunCycle BossChargeCycle() {
  RunCycle cycle;
  cycle.cycleSeconds = 0.42f;
  cycle.speed = 10.0f;
  cycle.stanceShare = 0.25f;
  cycle.pelvisLow = 0.84f;
  cycle.pelvisHigh = 0.89f;
  cycle.leanDegrees = 28.0f;
  return cycle;
}

std::shared_ptr<engine::AnimationClip> MakeBossIdleClip() {
  // Slow, deep breaths that lift his shoulders and arms, his weight rolling from foot to foot,
  // his head turning to size up the field.
  return SampleClip("boss idle", kBossIdleSeconds, true, [](float seconds) {
    const float loop = kTau * seconds / kBossIdleSeconds;
    const float breath = std::sin(2.0f * loop);
    HumanoidPose pose = Braced();
    const AnklePlacement feet = AnklesOf(pose);
    pose.pelvisPosition.x = 0.03f * std::sin(loop);
    pose.pelvisPosition.y -= 0.012f * (0.5f + 0.5f * breath);
    pose.Turn(Bone::Pelvis, {6.0f, 3.0f * std::sin(loop), 3.0f * std::sin(loop)});
    pose.Turn(Bone::Spine, {6.0f - 2.5f * breath, -2.0f * std::sin(loop), -3.5f * std::sin(loop)});
    pose.Turn(Bone::Head, {-10.0f + 2.0f * breath, 14.0f * std::sin(loop + 0.8f), 0.0f});
    WidenArms(pose, 3.0f * breath);
    return Planted(pose, feet);
  }, 20.0f);
}

std::shared_ptr<engine::AnimationClip> MakeBossStrideClip() {
  const RunCycle cycle = BossStrideCycle();
  return SampleClip("boss stride", cycle.cycleSeconds, true, [cycle](float seconds) {
    HumanoidPose pose = RunPoseAt(cycle, seconds);
    WidenArms(pose, 20.0f);
    return KeepSolesUp(pose);
  });
}

std::shared_ptr<engine::AnimationClip> MakeBossChargeClip() {
  return SampleClip("boss charge", kBossChargeSeconds, false, [](float seconds) {
    if (seconds < kChargeLoadSeconds) {
      return KeepSolesUp(Blend(ChargeSet(), ChargeStride(0.0f), Smooth(seconds / kChargeLoadSeconds)));
    }
    const float driving = std::min(seconds, kBossChargeWrapSeconds) - kChargeLoadSeconds;
    const HumanoidPose stride = ChargeStride(driving);
    if (seconds <= kBossChargeWrapSeconds) return KeepSolesUp(stride);
    return KeepSolesUp(Blend(stride, WrapUp(), Smooth((seconds - kBossChargeWrapSeconds) / kChargeWrapBlendSeconds)));
  }, 120.0f);  // dense: each foot is down for only a twelfth of a second
}

std::shared_ptr<const engine::AnimatorController> MakeBossController(float figureScale) {
  const float scale = std::max(figureScale, 0.01f);
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddBool("CanSeePlayer", false);
  c->AddTrigger("Tackle");

  c->AddState(kBossIdleState, MakeBossIdleClip());
  // World speed = scale x the clip's stride speed x the rate, so the rate follows his size.
  c->AddState(kBossStrideState, MakeBossStrideClip(), AiBoss::kWalkSpeed / (scale * BossStrideCycle().speed));
  c->AddState(kBossChargeState, MakeBossChargeClip(), AiBoss::kTackleSpeed / (scale * BossChargeCycle().speed));

  c->AddTransition("Any", kBossChargeState, kBossFadeSeconds * 0.5f).conditions = {
      engine::AnimatorCondition::Trigger("Tackle")};
  c->AddTransition(kBossIdleState, kBossStrideState, kBossFadeSeconds).conditions = {
      engine::AnimatorCondition::BoolEquals("CanSeePlayer", true)};
  c->AddTransition(kBossStrideState, kBossIdleState, kBossFadeSeconds).conditions = {
      engine::AnimatorCondition::BoolEquals("CanSeePlayer", false)};
  // Once the wrap-up has held a moment he straightens up again.
  engine::AnimatorTransition& recover = c->AddTransition(kBossChargeState, kBossIdleState, kBossRecoverFadeSeconds);
  recover.hasExitTime = true;
  recover.exitTime = 1.0f;
  return c;
}

}  // namespace content
