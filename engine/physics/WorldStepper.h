#pragma once
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Substeps.h"

namespace engine {

class PhysicsRegistry;
class SceneMirror;
struct BulletContext;

/// One fixed step of the world: the scene read in, what changed built, poses pushed, Bullet
/// stepped (in substeps while a joint would tear or a body move far), drag and rest settings applied, dynamic poses written back and
/// the step's trigger and collision hooks called. Internal to engine/physics.
class WorldStepper {
 public:
  WorldStepper(PhysicsRegistry& registry, SceneMirror& mirror, BulletContext& bullet);

  /// Advances the world by `dt` game seconds in at most `maxSubsteps` Bullet steps; false (and
  /// nothing done) for a non-positive or non-finite step.
  bool Advance(float dt, int maxSubsteps);
  /// Calls the trigger and collision hooks of the steps since the last delivery.
  void DeliverContacts();
  /// Shows interpolating bodies for game time `time` (seconds), between their last two steps.
  void Tween(double time);

  /// Fixed steps taken.
  long StepCount() const { return stepCount_; }
  /// Bullet steps the last fixed step was cut into.
  int LastSubsteps() const { return lastSubsteps_; }
  /// Game seconds the world has stepped to; starts at the game time it was made at.
  void StartAt(double time) { simulatedTime_ = time; }

 private:
  void ApplyDrag(float dt);
  /// Hands the physics engine each moving body's rolling friction, and lets a body that has
  /// lain still for its own sleep delay ask to sleep.
  void ApplyRestSettings();

  PhysicsRegistry& registry_;
  SceneMirror& mirror_;
  BulletContext& bullet_;
  ContactTracker contacts_;
  SubstepScratch substepScratch_;
  long stepCount_ = 0;
  int lastSubsteps_ = 1;
  double simulatedTime_ = 0.0;
};

}  // namespace engine
