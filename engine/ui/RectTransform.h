#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

/// Anchored layout of one UI element inside its parent's rectangle (the nearest ancestor with a
/// RectTransform, or the whole canvas). All lengths are canvas reference units.
/// The anchors are fractions of the parent's rect (0, 0 lower-left; 1, 1 upper-right). With equal
/// anchors the element is `sizeDelta` big and its pivot sits at the anchor point plus
/// `anchoredPosition`; with spread anchors its size is the anchors' span plus `sizeDelta` (so
/// (-20, -20) insets it by 10 on each side). The object's Transform localScale (x, y) scales the
/// element and its children about the pivot (pop-in tweens); rotation is ignored.
class RectTransform final : public Component {
 public:
  // Authored
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The element's own reference point as fractions of its size (0.5, 0.5: its centre).
  Vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchor point (reference units).
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  /// Sets both anchors to `anchor` (a point anchor).
  void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
  /// Stretches over the whole parent with `inset` reference units kept free on every side.
  void Stretch(float inset = 0.0f);
};

}  // namespace engine
