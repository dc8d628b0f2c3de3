#include "engine/render/RenderRegistry.h"

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"

namespace engine {

std::vector<Canvas*> RenderRegistry::SortedCanvases() const {
  std::vector<Canvas*> sorted = canvases_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return sorted;
}

void RenderRegistry::RunStage(FrameStage /*stage*/, const Clock& clock) {
  const float delta = clock.DeltaTime();
  // A copy: nothing here should enable or disable components, but a list that changed under the
  // loop would be a crash rather than a glitch.
  const std::vector<ParticleSystem*> systems = particles_;
  for (ParticleSystem* system : systems) system->Simulate(delta);
}

RenderRegistry& RenderRegistry::Of(Scene& scene) { return scene.GetSystem<RenderRegistry>(); }

RenderRegistry* RenderRegistry::FindIn(Scene& scene) { return scene.FindSystem<RenderRegistry>(); }

}  // namespace engine
