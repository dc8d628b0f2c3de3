#pragma once
#include <functional>

namespace engine {

class EventBus;

/// The phone's vibration as one runtime sees it: a switch (the player's setting) and one default
/// pulse. Pulses are counted and announced as "Haptic" events so tests see them without a device;
/// the app plugs in SDL's rumble as the backend where there is one. Frame thread only.
class HapticsService {
 public:
  /// `events` receives a "Haptic" event per pulse fired; it must outlive this service.
  explicit HapticsService(EventBus& events) : events_(events) {}

  /// Turns pulses on or off; on by default.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }
  /// One short pulse: counted, announced and sent to the backend while enabled; else nothing.
  void Pulse();
  /// Pulses fired since this service was made.
  int PulseCount() const { return pulseCount_; }
  /// The function that really vibrates (kept until replaced; an empty one removes it).
  void SetBackend(std::function<void()> pulse) { backend_ = std::move(pulse); }

 private:
  EventBus& events_;
  bool enabled_ = true;
  int pulseCount_ = 0;
  std::function<void()> backend_;
};

}  // namespace engine
