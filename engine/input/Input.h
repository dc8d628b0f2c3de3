#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

/// The touches and mouse of the current frame. The frame driver pushes them in with `BeginFrame`;
/// nothing here polls a device, so tests can script input frame by frame.
class Input {
 public:
  using FingerDownHandler = std::function<void(const Touch&)>;
  using SubscriptionId = std::uint32_t;

  /// Number of fingers on the screen this frame (ended and cancelled records included).
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  /// The record at `index` (0 is the first finger); index must be below TouchCount().
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  const std::vector<Touch>& Touches() const { return touches_; }

  /// Primary mouse button (0 is the only one tracked): held this frame, pressed this frame,
  /// released this frame.
  bool GetMouseButton(int button) const { return button == 0 && mouse_.buttonHeld; }
  bool GetMouseButtonDown(int button) const { return button == 0 && mouse_.buttonHeld && !previousHeld_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && !mouse_.buttonHeld && previousHeld_; }
  /// Pointer position in pixels, y up.
  glm::vec2 MousePosition() const { return mouse_.position; }

  /// Calls `handler` for every finger that starts touching the screen, until unsubscribed.
  /// Handlers run on the frame thread in the input step, also while the time scale is 0.
  SubscriptionId SubscribeFingerDown(FingerDownHandler handler);
  /// Removes a subscription; unknown ids are ignored. Safe to call from inside a handler.
  void UnsubscribeFingerDown(SubscriptionId id);
  std::size_t FingerDownSubscriberCount() const { return subscribers_.size(); }

  /// Marks finger `fingerId` as spent by whoever answered its touching down (an overlay a tap
  /// dismisses), until the finger lifts: readers of gestures may then leave a bare tap of it alone.
  void ClaimFinger(int fingerId);
  /// Whether finger `fingerId` is claimed; its records stay readable either way.
  bool IsClaimed(int fingerId) const;

  /// Driver side: replaces this frame's records.
  void BeginFrame(std::vector<Touch> touches, MouseState mouse);
  /// Driver side: tells the subscribers about every record of this frame in the began phase.
  void DispatchFingerDown();
  /// Forgets all fingers and the mouse button (focus lost, app sent to the background).
  void Clear();

 private:
  struct Subscriber {
    SubscriptionId id;
    FingerDownHandler handler;
  };
  std::vector<Touch> touches_;
  MouseState mouse_;
  bool previousHeld_ = false;
  std::vector<Subscriber> subscribers_;
  SubscriptionId nextId_ = 1;
  std::vector<int> claimed_;
};

}  // namespace engine
