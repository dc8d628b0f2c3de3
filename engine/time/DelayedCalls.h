#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Calls scheduled for a later game time, each owned by a component. A call whose owner has been
/// deleted is dropped, and the whole list dies with its scene.
class DelayedCalls {
 public:
  /// Runs `call` once the game time reaches `dueGameTime` (seconds), while `ownerLife` lives.
  /// `name` lets the owner cancel or query it.
  void Schedule(const void* owner, std::weak_ptr<const void> ownerLife, double dueGameTime, std::string name,
                std::function<void()> call);
  /// Cancels the owner's pending calls of that name, or all of them when `name` is empty.
  void Cancel(const void* owner, std::string_view name = {});
  /// Hands the owner's pending calls to `other` (objects that survive a scene reload).
  void MoveOwnerTo(const void* owner, DelayedCalls& other);
  bool IsPending(const void* owner, std::string_view name = {}) const;
  /// Runs every call due at `gameTime`, earliest first (ties in scheduling order). Calls scheduled
  /// while this runs wait for the next frame.
  void RunDue(double gameTime);
  std::size_t PendingCount() const { return calls_.size(); }

 private:
  struct Call {
    std::uint64_t order;
    const void* owner;
    std::weak_ptr<const void> ownerLife;
    double due;
    std::string name;
    std::function<void()> call;
  };
  std::vector<Call> calls_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
