#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The frame that `t`'s children are laid out in: its RectTransform placed inside its parent's
// frame, or the parent's frame itself for an object without one; a canvas's is the screen, and
// so is the top of a hierarchy with no canvas. Recursion up the chain, so no list is made.
UiFrame ContentFrame(const Transform* t, Vec2 screenPixels) {
  if (!t) return CanvasFrame(nullptr, screenPixels);
  const GameObject& object = t->gameObject();
  // The canvas's own RectTransform, if any, is the screen itself.
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return CanvasFrame(canvas, screenPixels);
  const UiFrame parent = ContentFrame(t->Parent(), screenPixels);
  const RectTransform* rt = object.GetComponent<RectTransform>();
  return rt ? PlaceInParent(parent, *rt) : parent;
}

UiFrame FrameOf(const RectTransform& element, Vec2 screenPixels) {
  return ContentFrame(&element.transform(), screenPixels);
}

}  // namespace

Rect UiFrame::ScreenRect() const {
  // The rect is in the parent's units, the mapping in the element's own: the two agree at the
  // rect because the element's scale is about a point of the rect (its pivot).
  const Vec2 a = ToScreen(rect.Min());
  const Vec2 b = ToScreen(rect.Max());
  const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UiFrame CanvasFrame(const Canvas* canvas, Vec2 screenPixels) {
  const float scale = canvas ? canvas->ScaleFactor(screenPixels) : 1.0f;
  UiFrame frame;
  frame.rect = Rect{0.0f, 0.0f, screenPixels.x / scale, screenPixels.y / scale};
  frame.scale = Vec2(scale);
  return frame;
}

UiFrame PlaceInParent(const UiFrame& parent, const RectTransform& element) {
  const Vec2 parentMin = parent.rect.Min(), parentSize = parent.rect.Size();
  const Vec2 anchorLow = parentMin + element.anchorMin * parentSize;
  const Vec2 anchorHigh = parentMin + element.anchorMax * parentSize;
  const Vec2 size = (anchorHigh - anchorLow) + element.sizeDelta;
  const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * element.pivot + element.anchoredPosition;
  const Vec2 rectMin = pivotPoint - element.pivot * size;

  // Own content point q maps into the parent's content as pivot + s (q - pivot), then on screen.
  const Vec3 localScale = element.transform().localScale;
  const Vec2 s(localScale.x, localScale.y);
  UiFrame frame;
  frame.rect = Rect{rectMin.x, rectMin.y, size.x, size.y};
  frame.scale = parent.scale * s;
  frame.offset = parent.ToScreen(pivotPoint - s * pivotPoint);
  return frame;
}

const Canvas* FindCanvas(const GameObject& element) { return element.GetComponentInParent<Canvas>(true); }

Rect ComputeScreenRect(const RectTransform& element, Vec2 screenPixels) {
  return FrameOf(element, screenPixels).ScreenRect();
}

float ComputePixelScale(const RectTransform& element, Vec2 screenPixels) {
  return FrameOf(element, screenPixels).scale.x;
}

float GroupAlpha(const GameObject& object) {
  // Straight over the components: this runs for every UI element every frame, and a list of the
  // groups would be a heap allocation each time.
  float alpha = 1.0f;
  for (const auto& component : object.Components()) {
    if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
      alpha *= std::isfinite(group->alpha) ? std::clamp(group->alpha, 0.0f, 1.0f) : 0.0f;
    }
  }
  return alpha;
}

float EffectiveAlpha(const GameObject& object) {
  float alpha = 1.0f;
  for (const Transform* t = &object.transform(); t; t = t->Parent()) alpha *= GroupAlpha(t->gameObject());
  return alpha;
}

bool ContainsScreenPoint(const RectTransform& element, Vec2 screenPoint, Vec2 screenPixels) {
  const GameObject& object = element.gameObject();
  if (!object.ActiveInHierarchy()) return false;
  for (const Transform* t = &object.transform(); t; t = t->Parent()) {
    for (const auto& component : t->gameObject().Components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (group && !group->blocksRaycasts) return false;
    }
  }
  return ComputeScreenRect(element, screenPixels).Contains(screenPoint);
}

}  // namespace engine
