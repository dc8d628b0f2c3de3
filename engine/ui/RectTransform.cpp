/*
 * Sets anchors and size together: an inset of 10 gives sizeDelta -20.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

void RectTransform::Stretch(float inset) {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  anchoredPosition = Vec2(0.0f);
  sizeDelta = Vec2(-2.0f * inset);
}

}  // namespace engine
