/*
 * Holds calls in the order they were scheduled and sorts them only when they fall due. RunDue
 * drops calls whose owner has died, moves the due ones into a batch of their own, then runs that
 * batch by due time and order number.
 */
#include "engine/time/DelayedCalls.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // see RoutineScheduler: frame sums drift below round figures
}

void DelayedCalls::Schedule(const void* owner, std::weak_ptr<const void> ownerLife, double dueGameTime,
                            std::string name, std::function<void()> call) {
  calls_.push_back({nextOrder_++, owner, std::move(ownerLife), dueGameTime, std::move(name), std::move(call)});
}

void DelayedCalls::Cancel(const void* owner, std::string_view name) {
  std::erase_if(calls_, [&](const Call& c) { return c.owner == owner && (name.empty() || c.name == name); });
}

void DelayedCalls::MoveOwnerTo(const void* owner, DelayedCalls& other) {
  for (Call& c : calls_) {
    if (c.owner != owner) continue;
    // A fresh number from the other list places the call after those already there with the same
    // due time, and keeps the owner's own calls in sequence.
    c.order = other.nextOrder_++;
    other.calls_.push_back(std::move(c));
    // Null marks the moved-from entry for the erase below; erasing inside the loop would
    // invalidate it.
    c.owner = nullptr;
  }
  std::erase_if(calls_, [](const Call& c) { return c.owner == nullptr; });
}

bool DelayedCalls::IsPending(const void* owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.owner == owner && !c.ownerLife.expired() && (name.empty() || c.name == name);
  });
}

void DelayedCalls::RunDue(double gameTime) {
  std::erase_if(calls_, [](const Call& c) { return c.ownerLife.expired(); });
  // A call may schedule or cancel others and so change calls_, which is why nothing runs while
  // that list is being walked.
  std::vector<Call> due;
  for (auto it = calls_.begin(); it != calls_.end();) {
    // With the tolerance, a call due at 2.0 already runs at game time 1.9999995.
    if (it->due <= gameTime + kTimeEpsilon) {
      due.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    // std::sort does not keep equal elements in sequence, so the order number settles ties.
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Call& c : due) {
    // An earlier call of this batch may have destroyed the owner (a reload only happens later).
    if (c.ownerLife.expired()) continue;
    c.call();
  }
}

}  // namespace engine
