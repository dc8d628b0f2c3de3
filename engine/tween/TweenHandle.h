#pragma once
#include <functional>
#include <memory>

#include "engine/math/Ease.h"

namespace engine {

/// How a tween runs.
struct TweenOptions {
  /// Shape of the progress; the default suits pop-ins and fades.
  Ease ease = Ease::OutQuad;
  /// Run on real time, also while the time scale is 0 (otherwise on game time).
  bool ignoreTimeScale = false;
  /// Called once when the tween lands on its target; not when it is killed or its target dies.
  std::function<void()> onComplete = nullptr;
};

namespace detail {
/// One running tween, owned by its scene's TweenSystem; handles watch it weakly.
struct TweenRecord {
  std::weak_ptr<const void> ownerLife;
  std::function<void(float easedProgress)> apply;
  double startSeconds = 0.0;  // on the clock the options chose
  float durationSeconds = 0.0f;
  TweenOptions options;
  bool finished = false;
};
}  // namespace detail

/// Names one started tween. Copies name the same tween; a default handle names none. Safe to keep
/// across frames: it reads as inactive once the tween has ended, or its target or scene is gone.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<detail::TweenRecord> record) : record_(std::move(record)) {}

  /// True from the start call until the tween lands, is killed, or its target or scene is gone.
  bool IsActive() const;
  /// Stops the tween where it stands, without its on-complete call; nothing for an inactive one.
  void Kill() const;

 private:
  std::weak_ptr<detail::TweenRecord> record_;
};

}  // namespace engine
