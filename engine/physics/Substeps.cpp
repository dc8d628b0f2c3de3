#include "engine/physics/Substeps.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsRecords.h"

namespace engine {

namespace {

constexpr float kTurnPerSubstep = 0.25f;   // radians
constexpr float kSweepPerSubstep = 0.25f;  // of the body's smallest half extent
constexpr float kLeastHalfExtent = 0.01f;  // world units: a flat body still counts as this thick

/// How far a moving body's furthest point goes in `dt`, in its smallest half extents.
float Sweep(const btRigidBody& body, float dt) {
  btVector3 lo;
  btVector3 hi;
  body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  const float thickness = std::max(half[half.minAxis()], kLeastHalfExtent);
  // The frame is the centre of mass, so no point of the shape lies further from it than this.
  const float reach = std::max(lo.length(), hi.length());
  return (body.getLinearVelocity().length() + body.getAngularVelocity().length() * reach) * dt / thickness;
}

}  // namespace

int SubstepsFor(const std::vector<std::unique_ptr<JointRecord>>& joints,
                const std::vector<std::unique_ptr<BodyRecord>>& bodies, float dt, int maxSubsteps) {
  if (maxSubsteps <= 1) return 1;  // nothing to weigh
  float sweep = 0.0f;
  for (const auto& record : bodies) {
    if (!record->inWorld || record->kinematic || record->parts.empty() || !record->body->isActive()) continue;
    // Jointed bodies are left to the rule above: a falling limb would cut a whole ragdoll's
    // flight (the boss's too) into the most steps, and its capsule lands at most a centimetre or
    // two deep without them. Loose pieces (a thrown helmet, thin and spinning) need them.
    if (record->body->getNumConstraintRefs() > 0) continue;
    sweep = std::max(sweep, Sweep(*record->body, dt));
  }
  // A joint turns through about (relative speed x dt / distance of the two centres) per step.
  float turn = 0.0f;
  for (const auto& joint : joints) {
    if (!joint->constraint || !joint->a) continue;
    const btRigidBody& a = *joint->a->body;
    const btRigidBody& b = joint->b ? *joint->b->body : btTypedConstraint::getFixedBody();
    if (!a.isActive() && !b.isActive()) continue;
    const float distance = std::max((a.getCenterOfMassPosition() - b.getCenterOfMassPosition()).length(), 0.05f);
    turn = std::max(turn, (a.getLinearVelocity() - b.getLinearVelocity()).length() * dt / distance);
    turn = std::max(turn, (a.getAngularVelocity() - b.getAngularVelocity()).length() * dt);
  }
  const float needed = std::max(turn / kTurnPerSubstep, sweep / kSweepPerSubstep);
  return std::clamp(static_cast<int>(std::ceil(needed)), 1, std::max(maxSubsteps, 1));
}

namespace {

// Bullet's own share of the last step's contact and joint impulses that each step starts from.
constexpr float kWarmStart = 0.85f;

/// One Bullet step of `seconds`. The solver starts from the last step's impulses, which are as
/// big as that step was long: after a longer step they are scaled down, or every contact and
/// limit would kick its bodies apart each time the world goes over to shorter steps.
void StepOnce(btDiscreteDynamicsWorld& world, float seconds, SubstepScratch& scratch) {
  const float longer = scratch.lastStep > seconds ? seconds / scratch.lastStep : 1.0f;
  world.getSolverInfo().m_warmstartingFactor = kWarmStart * longer;
  world.stepSimulation(seconds, 1, seconds);
  scratch.lastStep = seconds;
}

}  // namespace

void StepInParts(btDiscreteDynamicsWorld& world, const std::vector<std::unique_ptr<BodyRecord>>& bodies, float dt,
                 int substeps, const std::function<void()>& afterEach, SubstepScratch& scratch) {
  if (substeps <= 1) {
    // One Bullet step per call; the frame driver owns the accumulator.
    StepOnce(world, dt, scratch);
    afterEach();
    return;
  }
  using Move = SubstepScratch::Move;
  using Push = SubstepScratch::Push;
  std::vector<Move>& moves = scratch.moves;
  std::vector<Push>& pushes = scratch.pushes;
  moves.clear();
  pushes.clear();
  for (const auto& record : bodies) {
    if (!record->inWorld) continue;
    btRigidBody& body = *record->body;
    if (record->kinematic) {
      // Bullet keeps the pose of the last step as the interpolation pose of a kinematic body.
      if (!(body.getInterpolationWorldTransform() == body.getWorldTransform())) {
        moves.push_back({&body, body.getInterpolationWorldTransform(), body.getWorldTransform()});
      }
    } else if (!body.getTotalForce().isZero() || !body.getTotalTorque().isZero()) {
      pushes.push_back({&body, body.getTotalForce(), body.getTotalTorque()});
    }
  }
  const float part = dt / static_cast<float>(substeps);
  for (int k = 1; k <= substeps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(substeps);
    for (const Move& m : moves) {
      if (k == substeps) {
        m.body->setWorldTransform(m.to);
        continue;
      }
      btTransform between;
      between.setOrigin(m.from.getOrigin().lerp(m.to.getOrigin(), t));
      between.setRotation(m.from.getRotation().slerp(m.to.getRotation(), t));
      m.body->setWorldTransform(between);
    }
    if (k > 1) {
      // Bullet clears forces after each call.
      for (const Push& p : pushes) {
        p.body->applyCentralForce(p.force);
        p.body->applyTorque(p.torque);
      }
    }
    StepOnce(world, part, scratch);
    afterEach();
  }
}

}  // namespace engine
