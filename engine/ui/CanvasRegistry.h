#pragma once
#include <vector>

#include "engine/core/SceneSystem.h"

// Renderer: the canvases to draw over a scene: scene.FindSystem<CanvasRegistry>() (null: no UI),
// then CollectUiDrawList(canvas, screen) for each of SortedCanvases() (see UiDrawList.h). The
// list lives with the UI so that render components never need to know the UI exists.

namespace engine {

class Canvas;
class Scene;

/// The per-scene list of live canvases (enabled, on an object active in hierarchy), in the order
/// they became live; it changes only while canvases are enabled or disabled, never while you draw.
class CanvasRegistry final : public SceneSystem {
 public:
  explicit CanvasRegistry(Scene& /*scene*/) {}

  /// None: canvases only register here; the renderer reads the list when it draws.
  FrameStages Stages() const override { return {}; }
  void RunStage(FrameStage /*stage*/, const Clock& /*clock*/) override {}

  /// The live canvases; pointers valid until the next enable or disable.
  const std::vector<Canvas*>& Canvases() const { return canvases_; }
  /// The live canvases by ascending Canvas::sortingOrder (ties: the order they became live),
  /// sorted afresh at each call; the reference lasts until the next call.
  const std::vector<Canvas*>& SortedCanvases() const;

  /// Canvases call these from OnEnable and OnDisable; adding twice or removing an absent one
  /// does nothing.
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

  /// The registry of `scene`, made if needed: how canvases register in OnEnable.
  static CanvasRegistry& Of(Scene& scene);
  /// The registry of `scene` if it exists: how canvases leave in OnDisable (never makes one).
  static CanvasRegistry* FindIn(Scene& scene);

 private:
  std::vector<Canvas*> canvases_;
  mutable std::vector<Canvas*> sorted_;  // SortedCanvases' answer, kept so a frame allocates nothing
};

}  // namespace engine
