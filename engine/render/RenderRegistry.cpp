#include "engine/render/RenderRegistry.h"

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Clock.h"

namespace engine {

void RenderRegistry::RunStage(FrameStage /*stage*/, const Clock& clock) {
  const float delta = clock.DeltaTime();
  // A copy: nothing here should enable or disable components, but a list that changed under the
  // loop would be a crash rather than a glitch. Kept as a member, so the copy allocates nothing.
  simulating_.assign(particles_.begin(), particles_.end());
  for (ParticleSystem* system : simulating_) system->Simulate(delta);
}

RenderRegistry& RenderRegistry::Of(Scene& scene) { return scene.GetSystem<RenderRegistry>(); }

RenderRegistry* RenderRegistry::FindIn(Scene& scene) { return scene.FindSystem<RenderRegistry>(); }

}  // namespace engine
