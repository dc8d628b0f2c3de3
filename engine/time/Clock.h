#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Game and real time. The frame driver advances it; game code only reads it (and sets the
/// time scale). All durations are seconds.
class Clock {
 public:
  /// Longest game step one frame may take, however long the frame really was.
  static constexpr float kMaximumDeltaSeconds = 1.0f / 3.0f;
  /// Game seconds per physics step.
  static constexpr float kFixedDeltaSeconds = 0.02f;

  using TimeScaleListener = std::function<void(float scale)>;

  /// Game seconds since start-up: the sum of game deltas.
  double Time() const { return time_; }
  /// Real seconds since start-up: the sum of real deltas.
  double Realtime() const { return realtime_; }
  /// Game seconds of this frame: min(real delta, 1/3) × time scale; inside a fixed step it is the
  /// fixed step, so physics-step code can use it as well.
  float DeltaTime() const { return inFixedStep_ ? kFixedDeltaSeconds : deltaTime_; }
  /// Real seconds of this frame.
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return kFixedDeltaSeconds; }
  /// Frames begun since start-up; the first frame is 1.
  long FrameCount() const { return frameCount_; }

  float TimeScale() const { return timeScale_; }
  /// Sets the time scale (0 freezes game time; negative values are taken as 0). Listeners hear
  /// every change of value.
  void SetTimeScale(float scale);
  /// Adds a listener until removed; returns its id.
  int AddTimeScaleListener(TimeScaleListener listener);
  /// Removes a listener; unknown ids are ignored.
  void RemoveTimeScaleListener(int id);

  /// Driver side: starts a frame that really took `realDeltaSeconds`.
  void BeginFrame(float realDeltaSeconds);
  /// Driver side: marks the fixed-step section of the frame.
  void SetInFixedStep(bool inFixedStep) { inFixedStep_ = inFixedStep; }

 private:
  double time_ = 0.0;
  double realtime_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  long frameCount_ = 0;
  bool inFixedStep_ = false;
  std::vector<std::pair<int, TimeScaleListener>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
