#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

// Renderer: for each canvas of CanvasRegistry::SortedCanvases(), draw CollectUiDrawList(canvas,
// screen) in order, over the 3D scene, without depth test (see UiDrawList.h).

namespace engine {

/// Root of a screen-space UI hierarchy drawn over the scene. Its children are laid out in
/// reference units (the authored phone size) that scale to the real screen, so a layout made for
/// 390 x 844 fits any phone.
class Canvas final : public Component {
 public:
  // Authored
  /// The screen size the layout was authored for, in reference units.
  Vec2 referenceResolution{390.0f, 844.0f};
  /// 0 scales by width, 1 by height, between blends the two logarithmically.
  float matchWidthOrHeight = 0.5f;
  /// Higher canvases draw later (on top).
  int sortingOrder = 0;

  /// Screen pixels per reference unit on a screen of `screenPixels`; 1 for a screen of 0 size.
  float ScaleFactor(Vec2 screenPixels) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
