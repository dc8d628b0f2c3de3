#include "engine/core/FrameDriver.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
constexpr double kStepEpsilon = 1e-6;  // 0.02 s steps from 1/60 s frames must not lose a step to rounding
}

template <class Hook>
void FrameDriver::ForEachStarted(Scene& scene, FrameHook which, Hook hook) {
  // Only the components with work in this hook. Components added during the walk join the next
  // one (they have not started, so the walk would skip them anyway); removals only happen at the
  // end of the frame, so the entries stay valid.
  const std::vector<Component*>& components = scene.Objects().ComponentsWithHook(which);
  for (std::size_t i = 0, n = components.size(); i < n; ++i) {
    Component* c = components[i];
    if (c->started_ && c->live_) hook(*c);
  }
}

void FrameDriver::StartNewComponents(Scene& scene) {
  // Components a Start adds are appended and start in this same walk.
  const std::vector<Component*>& components = scene.Objects().ComponentsToStart();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i];
    if (c->live_ && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
}

void FrameDriver::RunSystems(FrameStage stage, Scene& scene) {
  // Systems made during the walk (first use inside a hook) join from the next frame's walk.
  const std::vector<SceneSystem*>& systems = scene.Registry().SystemsIn(stage);
  for (std::size_t i = 0, n = systems.size(); i < n; ++i) systems[i]->RunStage(stage, runtime_.clock);
}

void FrameDriver::RunStage(FrameStage stage, Scene& scene) {
  Clock& clock = runtime_.clock;
  switch (stage) {
    case FrameStage::Time: clock.BeginFrame(realDelta_); break;
    case FrameStage::Input:
      runtime_.input.BeginFrame(std::move(touches_), mouse_);
      runtime_.input.DispatchFingerDown();
      break;
    case FrameStage::Start: StartNewComponents(scene); break;
    case FrameStage::FixedUpdate:
      ForEachStarted(scene, FrameHook::FixedUpdate, [](Component& c) { c.FixedUpdate(); });
      break;
    case FrameStage::Update: ForEachStarted(scene, FrameHook::Update, [](Component& c) { c.Update(); }); break;
    case FrameStage::Routines:
      scene.Scheduler().Step();
      break;
    case FrameStage::LateUpdate:
      ForEachStarted(scene, FrameHook::LateUpdate, [](Component& c) { c.LateUpdate(); });
      break;
    case FrameStage::Render:
      if (render_) render_(scene);
      break;
    case FrameStage::EndOfFrame: runtime_.scenes.FinishFrame(); return;  // the scene may be gone
    default: break;  // the systems' stages
  }
  RunSystems(stage, scene);
}

void FrameDriver::RunStageObserved(FrameStage stage, Scene& scene) {
  if (!stageHook_) {
    RunStage(stage, scene);
    return;
  }
  stageHook_(stage, true);
  RunStage(stage, scene);
  stageHook_(stage, false);
}

void FrameDriver::StepFrame(float realDeltaSeconds, std::vector<Touch> touches, MouseState mouse) {
  const Runtime::CurrentScope current = runtime_.MakeCurrent();
  realDelta_ = realDeltaSeconds;
  touches_ = std::move(touches);
  mouse_ = mouse;
  Clock& clock = runtime_.clock;
  Scene& scene = runtime_.ActiveScene();
  for (FrameStage stage : kFrameStages) {
    if (stage == FrameStage::FixedUpdate) {
      // The fixed steps: FixedUpdate then Physics, as many times as the game time asks for.
      // A time scale set to 0 inside a step takes effect from the next frame.
      if (clock.TimeScale() <= 0.0f) continue;
      accumulator_ += clock.DeltaTime();
      const double step = clock.FixedDeltaTime();
      while (accumulator_ + kStepEpsilon >= step) {
        accumulator_ -= step;
        clock.SetInFixedStep(true);
        RunStageObserved(FrameStage::FixedUpdate, scene);
        RunStageObserved(FrameStage::Physics, scene);
        clock.SetInFixedStep(false);
      }
      continue;
    }
    if (stage == FrameStage::Physics) continue;  // run inside the fixed steps above
    RunStageObserved(stage, scene);
  }
}

void FrameDriver::SetAppPaused(bool paused) {
  const Runtime::CurrentScope current = runtime_.MakeCurrent();
  Scene& scene = runtime_.ActiveScene();
  if (paused) runtime_.input.Clear();
  const std::vector<Component*>& components = scene.Objects().ComponentsInOrder();
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (components[i]->live_) components[i]->OnApplicationPause(paused);
  }
}

}  // namespace engine
