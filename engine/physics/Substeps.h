#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <LinearMath/btTransform.h>

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

struct BodyRecord;
struct JointRecord;

/// How many Bullet steps a fixed step of `dt` seconds needs (1 to `maxSubsteps`) so that no joint
/// turns by much more than a quarter radian in one, and no moving body sweeps further than a
/// quarter of its thickness. The constraint solver works on velocities, so a big turn in one step
/// pulls the bones apart (a ragdoll hit by the full-size shot); and a body that lands a long way
/// in is pushed out only over several steps (a thrown helmet seen sunk in the turf).
int SubstepsFor(const std::vector<std::unique_ptr<JointRecord>>& joints,
                const std::vector<std::unique_ptr<BodyRecord>>& bodies, float dt, int maxSubsteps);

/// The lists a cut step works with, kept by the caller from step to step so that stepping takes
/// no memory once they have grown.
struct SubstepScratch {
  struct Move {
    btRigidBody* body;
    btTransform from;
    btTransform to;
  };
  struct Push {
    btRigidBody* body;
    btVector3 force;
    btVector3 torque;
  };
  std::vector<Move> moves;
  std::vector<Push> pushes;
  /// Seconds of the last Bullet step (0 before the first).
  float lastStep = 0.0f;
};

/// Steps `world` by `dt` seconds in `substeps` even Bullet steps, calling `afterEach` after each.
/// Kinematic bodies pushed for this step go their way in even parts, so their pushes keep their
/// speed, and forces added for the step act through all of it.
void StepInParts(btDiscreteDynamicsWorld& world, const std::vector<std::unique_ptr<BodyRecord>>& bodies, float dt,
                 int substeps, const std::function<void()>& afterEach, SubstepScratch& scratch);

}  // namespace engine
