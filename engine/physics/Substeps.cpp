/*
 * Decides how many Bullet steps a fixed step is cut into, then runs them. The count comes from the
 * fastest-turning joint that has an awake body. A cut run notes kinematic moves and applied forces
 * before its first part, because Bullet overwrites the one and clears the other as it steps.
 */
#include "engine/physics/Substeps.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsRecords.h"

namespace engine {

namespace {
constexpr float kTurnPerSubstep = 0.25f;  // radians
}  // namespace

int SubstepsFor(const std::vector<std::unique_ptr<JointRecord>>& joints, float dt, int maxSubsteps) {
  if (maxSubsteps <= 1) return 1;  // nothing to weigh
  // A joint turns through about (relative speed x dt / distance of the two centres) per step.
  float turn = 0.0f;
  for (const auto& joint : joints) {
    if (!joint->constraint || !joint->a) continue;
    const btRigidBody& a = *joint->a->body;
    const btRigidBody& b = joint->b ? *joint->b->body : btTypedConstraint::getFixedBody();
    if (!a.isActive() && !b.isActive()) continue;
    // The floor of 0.05 keeps coincident centres from dividing by zero.
    const float distance = std::max((a.getCenterOfMassPosition() - b.getCenterOfMassPosition()).length(), 0.05f);
    turn = std::max(turn, (a.getLinearVelocity() - b.getLinearVelocity()).length() * dt / distance);
    turn = std::max(turn, (a.getAngularVelocity() - b.getAngularVelocity()).length() * dt);
  }
  // Rounds up: a turn of 0.6 gives 0.6 / 0.25 = 2.4, so 3 steps; a turn of 0 still gives 1.
  return std::clamp(static_cast<int>(std::ceil(turn / kTurnPerSubstep)), 1, std::max(maxSubsteps, 1));
}

void StepInParts(btDiscreteDynamicsWorld& world, const std::vector<std::unique_ptr<BodyRecord>>& bodies, float dt,
                 int substeps, const std::function<void()>& afterEach, SubstepScratch& scratch) {
  if (substeps <= 1) {
    // One Bullet step per call; the frame driver owns the accumulator.
    world.stepSimulation(dt, 1, dt);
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
    // Bullet takes a kinematic body's velocity from its move per step: 0.2 units over 0.02 s in 4
    // parts is 0.05 per 0.005 s, still 10 units a second, where one jump would read as 40.
    for (const Move& m : moves) {
      // The last part takes the target itself, free of lerp and slerp rounding.
      if (k == substeps) {
        m.body->setWorldTransform(m.to);
        continue;
      }
      btTransform between;
      between.setOrigin(m.from.getOrigin().lerp(m.to.getOrigin(), t));
      between.setRotation(m.from.getRotation().slerp(m.to.getRotation(), t));
      m.body->setWorldTransform(between);
    }
    // The first part still finds the forces on the body; adding them there would double them.
    if (k > 1) {
      // Bullet clears forces after each call.
      for (const Push& p : pushes) {
        p.body->applyCentralForce(p.force);
        p.body->applyTorque(p.torque);
      }
    }
    world.stepSimulation(part, 1, part);
    afterEach();
  }
}

}  // namespace engine
