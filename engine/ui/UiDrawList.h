#pragma once
#include <vector>

#include "engine/math/Vec.h"
#include "engine/ui/Rect.h"

// Renderer: the whole UI of a canvas as a flat list to draw back to front, no hierarchy walking
// needed: one item per live UIImage or UIText (with a RectTransform) in hierarchy order, parents
// before children, siblings in order, an image before a text on the same object. A canvas nested
// below is left to its own list.

namespace engine {

class Canvas;
class UIImage;
class UIText;

/// One thing to draw. Exactly one of `image` and `text` is set; the pointers are valid for this
/// frame only.
struct UiDrawItem {
  const UIImage* image = nullptr;
  const UIText* text = nullptr;
  /// Where, in screen pixels (origin bottom-left).
  Rect screenRect;
  /// EffectiveAlpha of the element's object: multiply every colour's alpha by it.
  float alpha = 1.0f;
  /// Screen pixels per reference unit (font size, outline width, corner radius).
  float pixelScale = 1.0f;
};

/// The draw list of `canvas` for a screen of `screenPixels`. Items whose alpha is 0 are left out.
std::vector<UiDrawItem> CollectUiDrawList(const Canvas& canvas, Vec2 screenPixels);
/// The same appended to `out`, which keeps its capacity: what a renderer calls every frame.
void CollectUiDrawList(const Canvas& canvas, Vec2 screenPixels, std::vector<UiDrawItem>& out);

}  // namespace engine
