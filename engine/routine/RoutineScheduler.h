#pragma once
#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Clock;

/// Runs the routines of one scene. Each routine belongs to an owner (a component); stopping an
/// owner's routines destroys their coroutine frames. A routine that stops itself (or is stopped
/// while it runs) ends at its next suspension.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Takes `routine`, runs its first step at once and returns its id (none if it finished in
  /// that first step or was empty).
  RoutineId Start(const void* owner, Routine routine);
  /// Stops one routine; unknown or finished ids are ignored.
  void Stop(RoutineId id);
  /// Stops every routine of `owner`.
  void StopAll(const void* owner);
  /// Hands the owner's suspended routines to `other` (objects that survive a scene reload).
  void MoveOwnerTo(const void* owner, RoutineScheduler& other);
  /// Resumes every routine whose wait is over. Called once per frame by the frame loop.
  void Step();

  std::size_t RunningCount() const;
  std::size_t CountFor(const void* owner) const;
  const Clock& GetClock() const { return clock_; }

 private:
  struct Slot {
    RoutineId id;
    const void* owner = nullptr;
    Routine::Handle handle;
    bool running = false;
    bool stopRequested = false;
  };
  bool IsDue(const RoutineWait& wait) const;
  void Resume(std::size_t index);
  /// The slot of `id`, looked for first where it was (`index`); null once it is gone.
  Slot* Find(RoutineId id, std::size_t index);
  void Compact();

  const Clock& clock_;
  std::vector<Slot> slots_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
