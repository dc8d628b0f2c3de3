#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {
// Sums of 1/60 s steps drift below round figures; a wait of 2 s must end on the 120th frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrows the exception in flight so that the handlers can tell its type. It goes no further:
    // the coroutine moves on to its final suspension, and Resume sees it as done.
    throw;
  } catch (const std::exception& error) {
    Log::Error(std::string("routine ended by an exception: ") + error.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

// Turns a duration into an end time at the moment of the await: 2 s awaited at game time 10 is due
// at 12. The clock is reached through the promise, so the scheduler must be set before the first
// resume.
void detail::WaitAwaiter::await_suspend(Routine::Handle handle) const {
  Routine::promise_type& promise = handle.promise();
  RoutineWait& wait = promise.wait;
  const Clock& clock = promise.scheduler->GetClock();
  wait.kind = kind;
  wait.frame = clock.FrameCount();
  wait.condition = condition;
  switch (kind) {
    case RoutineWait::Kind::GameTime: wait.until = clock.Time() + seconds; break;
    case RoutineWait::Kind::RealTime: wait.until = clock.Realtime() + seconds; break;
    default: wait.until = 0.0; break;
  }
}

RoutineScheduler::~RoutineScheduler() {
  for (Slot& slot : slots_) {
    if (slot.handle) slot.handle.destroy();
  }
}

RoutineId RoutineScheduler::Start(const void* owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  handle.promise().scheduler = this;
  slots_.push_back({RoutineId{nextId_++}, owner, handle});
  const RoutineId id = slots_.back().id;
  const std::size_t index = slots_.size() - 1;
  Resume(index);
  // The first step may have finished the routine, or started others that moved the vector.
  const Slot* slot = Find(id, index);
  if (!slot || !slot->handle) return {};
  return id;
}

RoutineScheduler::Slot* RoutineScheduler::Find(RoutineId id, std::size_t index) {
  // Routines started meanwhile only append, so the slot is nearly always still at its index;
  // a compaction during the step (an owner moved to another scheduler) shifts it.
  if (index < slots_.size() && slots_[index].id == id) return &slots_[index];
  auto it = std::find_if(slots_.begin(), slots_.end(), [id](const Slot& s) { return s.id == id; });
  return it == slots_.end() ? nullptr : &*it;
}

void RoutineScheduler::Resume(std::size_t index) {
  Routine::Handle handle = slots_[index].handle;
  const RoutineId id = slots_[index].id;
  slots_[index].running = true;
  handle.promise().wait.kind = RoutineWait::Kind::None;
  handle.resume();
  // Resuming may start routines (push_back); find the slot again by id.
  Slot* it = Find(id, index);
  it->running = false;
  if (it->stopRequested || it->handle.done()) {
    it->handle.destroy();
    it->handle = {};
  }
}

void RoutineScheduler::Stop(RoutineId id) {
  for (Slot& slot : slots_) {
    if (slot.id != id || !slot.handle) continue;
    if (slot.running) {
      slot.stopRequested = true;
    } else {
      slot.handle.destroy();
      slot.handle = {};
    }
  }
}

void RoutineScheduler::StopAll(const void* owner) {
  for (Slot& slot : slots_) {
    if (slot.owner != owner || !slot.handle) continue;
    if (slot.running) {
      slot.stopRequested = true;
    } else {
      slot.handle.destroy();
      slot.handle = {};
    }
  }
}

void RoutineScheduler::MoveOwnerTo(const void* owner, RoutineScheduler& other) {
  for (Slot& slot : slots_) {
    if (slot.owner != owner || !slot.handle || slot.running) continue;
    // Later awaits read the clock through this pointer, so it must follow the routine to its new
    // scheduler.
    slot.handle.promise().scheduler = &other;
    other.slots_.push_back(slot);
    // The frame now belongs to the other scheduler; a handle left here would be destroyed twice.
    slot.handle = {};
  }
  Compact();
}

bool RoutineScheduler::IsDue(const RoutineWait& wait) const {
  switch (wait.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::NextFrame: return clock_.FrameCount() > wait.frame;
    case RoutineWait::Kind::GameTime: return clock_.Time() + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::RealTime: return clock_.Realtime() + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::Condition:
      // The await itself already tested the condition in this frame, so the next test waits for a
      // later one. An empty condition passes then.
      return clock_.FrameCount() > wait.frame && (!wait.condition || wait.condition());
  }
  return true;
}

void RoutineScheduler::Step() {
  // Routines started during this step already ran their first step: only those present now run.
  const std::size_t count = slots_.size();
  // Goes by index because a resumed routine may start others, and the growing vector would
  // invalidate iterators.
  for (std::size_t i = 0; i < count; ++i) {
    if (!slots_[i].handle || slots_[i].running) continue;
    if (!IsDue(slots_[i].handle.promise().wait)) continue;
    Resume(i);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(slots_, [](const Slot& s) { return !s.handle && !s.running; });
}

std::size_t RoutineScheduler::RunningCount() const {
  // A routine told to stop while running keeps its handle, and so still counts, until it suspends.
  return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return bool(s.handle); }));
}

std::size_t RoutineScheduler::CountFor(const void* owner) const {
  return static_cast<std::size_t>(std::count_if(
      slots_.begin(), slots_.end(), [owner](const Slot& s) { return s.owner == owner && s.handle; }));
}

}  // namespace engine
