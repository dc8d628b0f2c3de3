#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Chain {
  const Canvas* canvas = nullptr;
  std::vector<const RectTransform*> topDown;  // the element's RectTransform last
};

/// The RectTransforms from below the canvas down to `element`, and the canvas itself.
Chain ChainOf(const RectTransform& element) {
  Chain chain;
  for (const Transform* t = &element.transform(); t; t = t->Parent()) {
    const GameObject& object = t->gameObject();
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
      chain.canvas = canvas;
      // The canvas's own RectTransform, if any, is the screen itself.
      if (&object == &element.gameObject()) chain.topDown.clear();
      break;
    }
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) chain.topDown.push_back(rt);
  }
  std::reverse(chain.topDown.begin(), chain.topDown.end());
  return chain;
}

UiFrame FrameOf(const RectTransform& element, Vec2 screenPixels) {
  const Chain chain = ChainOf(element);
  UiFrame frame = CanvasFrame(chain.canvas, screenPixels);
  for (const RectTransform* rt : chain.topDown) frame = PlaceInParent(frame, *rt);
  return frame;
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

float EffectiveAlpha(const GameObject& object) {
  float alpha = 1.0f;
  for (const Transform* t = &object.transform(); t; t = t->Parent()) {
    for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      alpha *= std::isfinite(group->alpha) ? std::clamp(group->alpha, 0.0f, 1.0f) : 0.0f;
    }
  }
  return alpha;
}

bool ContainsScreenPoint(const RectTransform& element, Vec2 screenPoint, Vec2 screenPixels) {
  const GameObject& object = element.gameObject();
  if (!object.ActiveInHierarchy()) return false;
  for (const Transform* t = &object.transform(); t; t = t->Parent()) {
    for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!group->blocksRaycasts) return false;
    }
  }
  return ComputeScreenRect(element, screenPixels).Contains(screenPoint);
}

}  // namespace engine
