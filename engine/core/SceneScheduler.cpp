/*
 * Drives routines, then delayed calls; the clock's time is read between them, after the routines
 * have run.
 */
#include "engine/core/SceneScheduler.h"

#include "engine/time/Clock.h"

namespace engine {

void SceneScheduler::Step() {
  routines_.Step();
  delayed_.RunDue(clock_.Time());
}

void SceneScheduler::MoveOwnerTo(const void* owner, SceneScheduler& other) {
  routines_.MoveOwnerTo(owner, other.routines_);
  delayed_.MoveOwnerTo(owner, other.delayed_);
}

}  // namespace engine
