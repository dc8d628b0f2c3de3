#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

const std::vector<Canvas*>& CanvasRegistry::SortedCanvases() const {
  sorted_.assign(canvases_.begin(), canvases_.end());
  // An insertion sort: stable like std::stable_sort, without the temporary buffer that one takes
  // from the heap, and as quick for the handful of canvases a scene has.
  for (std::size_t i = 1; i < sorted_.size(); ++i) {
    Canvas* canvas = sorted_[i];
    std::size_t j = i;
    for (; j > 0 && sorted_[j - 1]->sortingOrder > canvas->sortingOrder; --j) sorted_[j] = sorted_[j - 1];
    sorted_[j] = canvas;
  }
  return sorted_;
}

void CanvasRegistry::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void CanvasRegistry::Remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

CanvasRegistry& CanvasRegistry::Of(Scene& scene) { return scene.GetSystem<CanvasRegistry>(); }

CanvasRegistry* CanvasRegistry::FindIn(Scene& scene) { return scene.FindSystem<CanvasRegistry>(); }

}  // namespace engine
