#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web build's libc++ keeps the coroutine types in std::experimental, where its clang looks too.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace std
#endif
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

/// What a suspended routine waits for before its next step.
struct RoutineWait {
  enum class Kind { None, NextFrame, GameTime, RealTime, Condition };
  Kind kind = Kind::None;
  double until = 0.0;             // game or real seconds, for the timed kinds
  long frame = 0;                 // the frame the wait began in
  std::function<bool()> condition;
};

/// A resumable procedure: a C++20 coroutine returning `Routine`, started on a component with
/// `Component::StartRoutine`. Its first step runs at once; it then suspends on `co_await
/// NextFrame{}`, `ScaledWait{s}`, `RealtimeWait{s}` or `WaitUntil{f}` and is resumed by the frame
/// loop. A `Routine` value owns the coroutine until it is started.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Gives up ownership of the coroutine (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// Identifies a started routine, for `StopRoutine`. Zero is "none".
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

namespace detail {
/// Base of the wait awaitables: they only record what the scheduler must wait for.
struct WaitAwaiter {
  RoutineWait::Kind kind;
  double seconds = 0.0;
  std::function<bool()> condition;

  bool await_ready() const noexcept { return kind == RoutineWait::Kind::Condition && condition && condition(); }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes the routine in the next frame's routine step.
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {RoutineWait::Kind::NextFrame, 0.0, {}}; }
};

/// Waits `seconds` of game time, stretched by the time scale (frozen at time scale 0). The object
/// can be made once and awaited again; each await starts a fresh wait.
struct ScaledWait {
  float seconds = 0.0f;
  detail::WaitAwaiter operator co_await() const { return {RoutineWait::Kind::GameTime, seconds, {}}; }
};

/// Waits `seconds` of real time, whatever the time scale. Reusable like `ScaledWait`.
struct RealtimeWait {
  float seconds = 0.0f;
  detail::WaitAwaiter operator co_await() const { return {RoutineWait::Kind::RealTime, seconds, {}}; }
};

/// Waits until `condition` holds: tested when awaited, then once per frame in the routine step.
struct WaitUntil {
  std::function<bool()> condition;
  detail::WaitAwaiter operator co_await() const { return {RoutineWait::Kind::Condition, 0.0, condition}; }
};

}  // namespace engine
