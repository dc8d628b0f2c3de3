#pragma once
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/DelayedCalls.h"

namespace engine {

class Clock;

/// The later work of one scene's components: their routines and their delayed calls, on the
/// runtime's clock. Each frame's step resumes the routines first and then runs the calls that
/// came due; an owner's work moves as one when the owner survives into the next scene.
class SceneScheduler {
 public:
  /// Schedules by `clock` (game and real seconds), which must outlive the scheduler.
  explicit SceneScheduler(const Clock& clock) : routines_(clock), clock_(clock) {}

  RoutineScheduler& Routines() { return routines_; }
  const RoutineScheduler& Routines() const { return routines_; }
  DelayedCalls& Delayed() { return delayed_; }
  const DelayedCalls& Delayed() const { return delayed_; }

  /// The frame's step: resumes every routine whose wait is over, then runs the delayed calls due
  /// at the clock's game time (those a routine just scheduled included, if already due).
  void Step();
  /// Hands `owner`'s suspended routines and pending calls to `other`, keeping their order.
  void MoveOwnerTo(const void* owner, SceneScheduler& other);

 private:
  RoutineScheduler routines_;
  DelayedCalls delayed_;
  const Clock& clock_;
};

}  // namespace engine
