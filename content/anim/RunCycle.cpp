#include "content/anim/RunCycle.h"

#include <array>
#include <cmath>

#include "content/anim/LegIk.h"
#include "content/characters/HumanoidProportions.h"

namespace content {

namespace {

using engine::Vec2;
using engine::Vec3;
constexpr float kTau = 6.28318530718f;

Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

/// The ankle's forward position and height at `phase` of its own cycle (0: touching down).
Vec2 AnklePath(const RunCycle& cycle, float phase) {
  const float half = cycle.StanceLength() * 0.5f;
  const float ground = proportions::kAnkleHeight;
  if (phase < cycle.stanceShare) return {half - cycle.StanceLength() * phase / cycle.stanceShare, ground};
  // Off the ground: the heel kicks up behind, the knee drives through, the foot reaches in front
  // and comes down moving back already. The first and last points carry on the planted foot's
  // line, so lift-off and touch-down keep its speed.
  const float lead = 0.1f;
  const std::array<Vec2, 7> points = {Vec2(-half + lead, ground), Vec2(-half, ground),
                                      Vec2(-half - 0.1f, ground + 0.26f), Vec2(-0.08f, ground + 0.42f),
                                      Vec2(half + 0.14f, ground + 0.2f), Vec2(half, ground),
                                      Vec2(half - lead, ground)};
  const float along = (phase - cycle.stanceShare) / (1.0f - cycle.stanceShare) * 4.0f;
  const int segment = std::min(3, static_cast<int>(along));
  return CatmullRom(points[segment], points[segment + 1], points[segment + 2], points[segment + 3],
                    along - static_cast<float>(segment));
}

float Wrap(float phase) { return phase - std::floor(phase); }

}  // namespace

void CarryBall(HumanoidPose& pose) {
  pose.Turn(Bone::RightUpperArm, {-22.0f, -38.0f, -6.0f});
  pose.Turn(Bone::RightLowerArm, {-105.0f, 0.0f, 0.0f});
}

HumanoidPose RunPoseAt(const RunCycle& cycle, float seconds) {
  const float phase = Wrap(seconds / cycle.cycleSeconds);
  const float swing = std::cos(kTau * phase);  // 1 with the right leg forward
  HumanoidPose pose;
  // Lowest over each planted foot, highest between steps.
  const float flight = 0.5f - 0.5f * std::cos(2.0f * kTau * (phase - cycle.stanceShare * 0.5f));
  pose.pelvisPosition = {0.0f, cycle.pelvisLow + (cycle.pelvisHigh - cycle.pelvisLow) * flight, 0.0f};
  pose.Turn(Bone::Pelvis, {cycle.leanDegrees * 0.5f, -6.0f * swing, 2.0f * std::sin(kTau * phase)});
  pose.Turn(Bone::Spine, {cycle.leanDegrees * 0.6f, 11.0f * swing, 0.0f});
  pose.Turn(Bone::Head, {-cycle.leanDegrees, -4.0f * swing, 0.0f});

  const Vec2 right = AnklePath(cycle, phase);
  const Vec2 left = AnklePath(cycle, Wrap(phase + 0.5f));
  const float stance = proportions::kRightHip.x;
  PlaceAnkles(pose, {Vec3(-stance, left.y, left.x), Vec3(stance, right.y, right.x)});

  // Each arm swings with the opposite leg, elbow bent and closing as it comes forward.
  pose.Turn(Bone::LeftUpperArm, {-8.0f - 42.0f * swing, 0.0f, -6.0f});
  pose.Turn(Bone::LeftLowerArm, {-80.0f - 18.0f * swing, 0.0f, 0.0f});
  if (cycle.carriesBall) {
    CarryBall(pose);
    pose[Bone::RightUpperArm] = engine::AngleAxis(5.0f * swing, {1.0f, 0.0f, 0.0f}) * pose[Bone::RightUpperArm];
  } else {
    pose.Turn(Bone::RightUpperArm, {-8.0f + 42.0f * swing, 0.0f, 6.0f});
    pose.Turn(Bone::RightLowerArm, {-80.0f + 18.0f * swing, 0.0f, 0.0f});
  }
  return pose;
}

}  // namespace content
