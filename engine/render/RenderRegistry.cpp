/*
 * Keeps each renderer's stored index in step with its position in its list, so membership tests
 * and most removals need no search. Add and Remove route each renderer kind to its own list
 * through the shared templates; particle systems have a separate removal that preserves order. The
 * particle stage then steps the live systems in that order.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Clock.h"

namespace engine {

void RenderRegistry::RunStage(FrameStage /*stage*/, const Clock& clock) {
  const float delta = clock.DeltaTime();
  // A copy: nothing here should enable or disable components, but a list that changed under the
  // loop would be a crash rather than a glitch. Kept as a member, so the copy allocates nothing.
  simulating_.assign(particles_.begin(), particles_.end());
  for (ParticleSystem* system : simulating_) system->Simulate(delta);
}

template <class T>
bool RenderRegistry::Holds(const std::vector<T*>& list, const T* item) {
  // The bounds test must come first: an unlisted item's kNone is the largest size_t, so it fails
  // here before it can index the list. The pointer comparison rejects an index that belongs to
  // another list.
  return item->renderSlot_.index_ < list.size() && list[item->renderSlot_.index_] == item;
}

template <class T>
void RenderRegistry::AddTo(std::vector<T*>& list, T* item) {
  if (Holds(list, item)) return;
  item->renderSlot_.index_ = list.size();
  list.push_back(item);
}

template <class T>
void RenderRegistry::SwapRemove(std::vector<T*>& list, T* item) {
  if (!Holds(list, item)) return;
  T* last = list.back();
  list[item->renderSlot_.index_] = last;
  // Removing A from [A, B, C] gives [C, B] with C's index now 0. If the item is itself last, these
  // writes change nothing, and kNone must come afterwards or it would be copied into the moved
  // renderer.
  last->renderSlot_.index_ = item->renderSlot_.index_;
  list.pop_back();
  item->renderSlot_.index_ = RenderSlot::kNone;
}

void RenderRegistry::Add(MeshRenderer& r) { AddTo(meshes_, &r); }
void RenderRegistry::Remove(MeshRenderer& r) { SwapRemove(meshes_, &r); }
void RenderRegistry::Add(SpriteRenderer& r) { AddTo(sprites_, &r); }
void RenderRegistry::Remove(SpriteRenderer& r) { SwapRemove(sprites_, &r); }
void RenderRegistry::Add(LineRenderer& r) { AddTo(lines_, &r); }
void RenderRegistry::Remove(LineRenderer& r) { SwapRemove(lines_, &r); }
void RenderRegistry::Add(TextMesh& r) { AddTo(texts_, &r); }
void RenderRegistry::Remove(TextMesh& r) { SwapRemove(texts_, &r); }
void RenderRegistry::Add(ParticleSystem& r) { AddTo(particles_, &r); }

void RenderRegistry::Remove(ParticleSystem& r) {
  if (!Holds(particles_, &r)) return;
  const std::size_t at = r.renderSlot_.index_;
  particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(at));
  // Everything behind the gap moved down one: erasing index 1 of four renumbers the old 2 and 3 as
  // 1 and 2.
  for (std::size_t i = at; i < particles_.size(); ++i) particles_[i]->renderSlot_.index_ = i;
  r.renderSlot_.index_ = RenderSlot::kNone;
}

RenderRegistry& RenderRegistry::Of(Scene& scene) { return scene.GetSystem<RenderRegistry>(); }

RenderRegistry* RenderRegistry::FindIn(Scene& scene) { return scene.FindSystem<RenderRegistry>(); }

}  // namespace engine
