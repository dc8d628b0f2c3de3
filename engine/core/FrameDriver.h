#pragma once
#include <functional>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class Runtime;
class Scene;

/// The one frame loop, shared by the app and the tests. Each `StepFrame` runs, in order: time;
/// input (records, then finger-down subscribers); Start of new components; fixed steps
/// (FixedUpdate, then each system's physics step with its contact callbacks); Update; due
/// routines and delayed calls; tweens; animation; LateUpdate; cameras; render; end-of-frame
/// destruction and scene load.
class FrameDriver {
 public:
  explicit FrameDriver(Runtime& runtime) : runtime_(runtime) {}

  /// Runs one frame that really took `realDeltaSeconds`, with this frame's touches and mouse.
  void StepFrame(float realDeltaSeconds, std::vector<Touch> touches = {}, MouseState mouse = {});
  /// Draws the scene; called in the render stage of every frame (the app's renderer, if any).
  void SetRenderHook(std::function<void(Scene&)> render) { render_ = std::move(render); }
  /// Tells every live component that the app went to the background (true) or came back.
  void SetAppPaused(bool paused);
  /// Game seconds waiting in the fixed-step accumulator.
  double FixedAccumulator() const { return accumulator_; }

 private:
  template <class Hook>
  void ForEachStarted(Scene& scene, Hook hook);

  Runtime& runtime_;
  std::function<void(Scene&)> render_;
  double accumulator_ = 0.0;
};

}  // namespace engine
