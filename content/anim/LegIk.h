#pragma once
#include "content/anim/HumanoidPose.h"

namespace content {

/// Where the two ankles should be, in the model's space at scale 1 (feet flat on the ground
/// have y = kAnkleHeight).
struct AnklePlacement {
  engine::Vec3 left;
  engine::Vec3 right;
};

/// Bends the legs of `pose` so the ankles reach `ankles` from wherever its pelvis stands, knees
/// pointing forward (+z). A target out of reach is met by the straight leg pointing at it. Set
/// the pelvis first: this is what keeps a planted foot planted while the body moves over it.
void PlaceAnkles(HumanoidPose& pose, const AnklePlacement& ankles);

/// Where the ankles of `pose` are, in the model's space (the inverse of PlaceAnkles; the tests
/// and the run cycle's stride measure feet with it).
AnklePlacement AnklesOf(const HumanoidPose& pose);

}  // namespace content
