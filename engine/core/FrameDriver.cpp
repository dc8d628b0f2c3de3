#include "engine/core/FrameDriver.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
constexpr double kStepEpsilon = 1e-6;  // 0.02 s steps from 1/60 s frames must not lose a step to rounding
}

template <class Hook>
void FrameDriver::ForEachStarted(Scene& scene, Hook hook) {
  // Components added during the walk are appended and skipped until they have started; removals
  // only happen at the end of the frame, so indices stay valid.
  const std::vector<Component*>& components = scene.ComponentsInOrder();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i];
    if (c->started_ && c->live_) hook(*c);
  }
}

void FrameDriver::StepFrame(float realDeltaSeconds, std::vector<Touch> touches, MouseState mouse) {
  Clock& clock = runtime_.clock;
  clock.BeginFrame(realDeltaSeconds);

  runtime_.input.BeginFrame(std::move(touches), mouse);
  runtime_.input.DispatchFingerDown();

  Scene& scene = runtime_.ActiveScene();
  {
    const std::vector<Component*>& components = scene.ComponentsInOrder();
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component* c = components[i];
      if (c->live_ && !c->started_) {
        c->started_ = true;
        c->Start();
      }
    }
  }

  if (clock.TimeScale() > 0.0f) {
    accumulator_ += clock.DeltaTime();
    const double step = clock.FixedDeltaTime();
    while (accumulator_ + kStepEpsilon >= step) {
      accumulator_ -= step;
      clock.SetInFixedStep(true);
      ForEachStarted(scene, [](Component& c) { c.FixedUpdate(); });
      for (std::size_t i = 0; i < scene.Systems().size(); ++i) scene.Systems()[i]->PhysicsStep(clock.FixedDeltaTime());
      clock.SetInFixedStep(false);
    }
  }

  ForEachStarted(scene, [](Component& c) { c.Update(); });
  scene.Routines().Step();
  scene.Delayed().RunDue(clock.Time());
  for (std::size_t i = 0; i < scene.Systems().size(); ++i) scene.Systems()[i]->TweenStep(clock);
  for (std::size_t i = 0; i < scene.Systems().size(); ++i) scene.Systems()[i]->AnimationStep(clock);
  ForEachStarted(scene, [](Component& c) { c.LateUpdate(); });
  for (std::size_t i = 0; i < scene.Systems().size(); ++i) scene.Systems()[i]->CameraStep(clock);
  if (render_) render_(scene);

  runtime_.scenes.FinishFrame();
}

void FrameDriver::SetAppPaused(bool paused) {
  Scene& scene = runtime_.ActiveScene();
  if (paused) runtime_.input.Clear();
  const std::vector<Component*>& components = scene.ComponentsInOrder();
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (components[i]->live_) components[i]->OnApplicationPause(paused);
  }
}

}  // namespace engine
