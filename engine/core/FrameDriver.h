#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/FrameStage.h"
#include "engine/input/Touch.h"

namespace engine {

class Runtime;
class Scene;
enum class FrameHook : std::uint8_t;

/// The one frame loop, shared by the app and the tests. Each `StepFrame` makes its runtime
/// current and runs the stages of `kFrameStages` in order: the driver's own work for a stage (the
/// clock, input, the components' hooks, routines and delayed calls, the render hook, the frame's
/// end), then every scene system that runs in it.
class FrameDriver {
 public:
  explicit FrameDriver(Runtime& runtime) : runtime_(runtime) {}

  /// Runs one frame that really took `realDeltaSeconds`, with this frame's touches and mouse.
  void StepFrame(float realDeltaSeconds, std::vector<Touch> touches = {}, MouseState mouse = {});
  /// Draws the scene; called in the render stage of every frame (the app's renderer, if any).
  void SetRenderHook(std::function<void(Scene&)> render) { render_ = std::move(render); }
  /// Called as each stage begins (`entering` true) and ends (false), the per-step stages once per
  /// fixed step, so a profiler can split a frame's cost by stage; the end of EndOfFrame comes
  /// after a pending scene load. Empty (the default): nothing is called.
  using StageHook = std::function<void(FrameStage stage, bool entering)>;
  void SetStageHook(StageHook hook) { stageHook_ = std::move(hook); }
  /// Tells every live component that the app went to the background (true) or came back.
  void SetAppPaused(bool paused);
  /// Game seconds waiting in the fixed-step accumulator.
  double FixedAccumulator() const { return accumulator_; }

 private:
  template <class Hook>
  void ForEachStarted(Scene& scene, FrameHook which, Hook hook);
  void RunStage(FrameStage stage, Scene& scene);
  void RunStageObserved(FrameStage stage, Scene& scene);
  void RunSystems(FrameStage stage, Scene& scene);
  void StartNewComponents(Scene& scene);

  Runtime& runtime_;
  std::function<void(Scene&)> render_;
  StageHook stageHook_;
  std::vector<Touch> touches_;
  MouseState mouse_;
  float realDelta_ = 0.0f;
  double accumulator_ = 0.0;
};

}  // namespace engine
