#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/TouchScript.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec.h"
#include "engine/platform/GameEvents.h"

namespace app {

/// What the player needs from the running game, looked up again every frame.
struct ScriptWorld {
  /// Where a world point shows on screen now (pixels, y up); empty when there is no main camera.
  std::function<std::optional<engine::Vec2>(engine::Vec3 world)> project;
  /// World position now of a named route target ("runner", "touchdown"); empty when absent.
  std::function<std::optional<engine::Vec3>(std::string_view target)> findTarget;
  /// The screen size in pixels now.
  std::function<engine::Vec2()> screenSize;
  /// World height of the field's surface, where [x, z] route points lie.
  float fieldSurfaceY = 0.0f;
};

/// The script has no more frames: the run ends before the next frame.
struct ScriptFinished {};

/// A step could not run (its event never came, its target or camera was missing): one line for
/// stderr; the run ends with exit status 3.
struct ScriptFailed {
  std::string message;
};

/// Plays a touch script frame by frame on finger 0. Each step starts the moment the previous one
/// has handed out its last frame, before that frame runs, so a `waitFor` also sees the events
/// that last frame causes. Listens to GameEvents from construction to destruction.
class ScriptPlayer {
 public:
  using FrameResult = std::variant<std::vector<engine::Touch>, ScriptFinished, ScriptFailed>;

  /// Listens to the events of `events` (the current runtime's when not given), which must
  /// outlive the player.
  ScriptPlayer(TouchScript script, ScriptWorld world);
  ScriptPlayer(TouchScript script, ScriptWorld world, engine::EventBus& events);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  /// The touches of the next frame, which will have run until `frameRealtime` seconds of real
  /// time (the clock's real time after that frame begins). Call once per frame, in order.
  FrameResult NextFrame(double frameRealtime);

  /// The step playing now, counted from 0 (the step count once finished).
  std::size_t CurrentStep() const { return stepIndex_; }

 private:
  // What a step did with the frame it was offered.
  struct Emit {
    std::vector<engine::Touch> touches;
    bool lastFrame = false;  // the step is over once this frame has run
  };
  struct Skip {};  // the step is over and takes no frame: the next step gets this one
  using Outcome = std::variant<Emit, Skip, ScriptFailed>;

  Outcome Advance(const WaitStep& step, double frameRealtime);
  Outcome Advance(const WaitForStep& step, double frameRealtime);
  Outcome Advance(const DrawStep& step, double frameRealtime);
  Outcome Advance(const SwipeStep& step, double frameRealtime);
  Outcome Advance(const TapStep& step, double frameRealtime);
  Outcome Advance(const TouchStep& step, double frameRealtime);

  // A stroke from first to last sample over `seconds`: began, one moved sample per frame, ended.
  // `at` gives the screen point at a fraction 0..1 of the stroke, or a failure.
  using StrokePoint = std::variant<engine::Vec2, ScriptFailed>;
  Outcome AdvanceStroke(double seconds, double frameRealtime, const std::function<StrokePoint(float)>& at);
  StrokePoint RoutePointAt(const DrawStep& step, float fraction) const;

  void BeginStep(std::size_t index, double now);
  engine::Touch Record(engine::TouchPhase phase, engine::Vec2 position);
  engine::Vec2 ScreenCentre() const;
  std::string StepLabel() const;

  TouchScript script_;
  ScriptWorld world_;
  engine::EventBus& eventBus_;
  engine::GameEvents::ListenerId listener_ = 0;
  // Events (name, fields) emitted since the current step began.
  std::vector<std::pair<std::string, engine::GameEvents::Fields>> events_;

  std::size_t stepIndex_ = 0;
  double stepBegin_ = 0.0;      // real time at which the current step began
  double lastFrameTime_ = 0.0;  // real time of the last frame handed out
  int stepFrames_ = 0;          // frames the current step has handed out
  double strokeStart_ = 0.0;    // real time of a stroke's began frame
  bool strokeArrived_ = false;  // the stroke's moved samples have reached its end

  // Finger 0 as the game last saw it.
  bool fingerDown_ = false;
  engine::Vec2 fingerPosition_{0.0f};
};

}  // namespace app
