#pragma once
#include "content/anim/HumanoidPose.h"

namespace content {

/// How a figure runs: a full cycle (two steps) whose planted foot moves back at exactly
/// `speed`, so a body carried forward at that speed does not slide its feet.
struct RunCycle {
  float cycleSeconds = 0.46f;
  /// World units per second at scale 1 and playback rate 1.
  float speed = 8.0f;
  /// Part of the cycle each foot is on the ground.
  float stanceShare = 0.18f;
  /// The pelvis's height at mid-stance and in flight.
  float pelvisLow = 0.885f;
  float pelvisHigh = 0.93f;
  /// Forward lean of the body, degrees.
  float leanDegrees = 10.0f;
  /// The right arm holds the ball against the chest instead of pumping.
  bool carriesBall = false;

  /// Ground covered by one cycle, world units at scale 1.
  float StrideLength() const { return speed * cycleSeconds; }
  /// How far a planted foot travels back under the body, world units.
  float StanceLength() const { return speed * cycleSeconds * stanceShare; }
};

/// The pose `seconds` into the cycle (any time: the cycle repeats). At 0 the right foot touches
/// down in front.
HumanoidPose RunPoseAt(const RunCycle& cycle, float seconds);

/// The right arm tucked round a ball at the chest: the carrying arm of every clip of a figure
/// with the ball.
void CarryBall(HumanoidPose& pose);

}  // namespace content
