#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// Calls `visit` with each component of type T on `object`, in order; no list is made.
template <class T, class Visit>
void ForEach(const GameObject& object, Visit visit) {
  for (const auto& component : object.Components()) {
    if (const auto* typed = dynamic_cast<const T*>(component.get())) visit(*typed);
  }
}

// Frames and alphas are carried down the walk, so each element is laid out once.
void Collect(const GameObject& object, const UiFrame& parentFrame, float parentAlpha, bool isCanvas,
             std::vector<UiDrawItem>& out) {
  if (!object.ActiveSelf()) return;
  const float alpha = parentAlpha * (isCanvas ? 1.0f : GroupAlpha(object));
  if (alpha <= 0.0f) return;  // nothing below can show
  const RectTransform* rt = isCanvas ? nullptr : object.GetComponent<RectTransform>();
  const UiFrame frame = rt ? PlaceInParent(parentFrame, *rt) : parentFrame;
  const Rect screenRect = frame.ScreenRect();
  ForEach<UIImage>(object, [&](const UIImage& image) {
    if (image.IsActiveAndEnabled()) out.push_back({&image, nullptr, screenRect, alpha, frame.scale.x});
  });
  ForEach<UIText>(object, [&](const UIText& text) {
    if (text.IsActiveAndEnabled()) out.push_back({nullptr, &text, screenRect, alpha, frame.scale.x});
  });
  for (const Transform* child : object.transform().Children()) {
    // A canvas further down draws itself, in its own sorting order.
    if (child->gameObject().GetComponent<Canvas>()) continue;
    Collect(child->gameObject(), frame, alpha, false, out);
  }
}

}  // namespace

std::vector<UiDrawItem> CollectUiDrawList(const Canvas& canvas, Vec2 screenPixels) {
  std::vector<UiDrawItem> items;
  CollectUiDrawList(canvas, screenPixels, items);
  return items;
}

void CollectUiDrawList(const Canvas& canvas, Vec2 screenPixels, std::vector<UiDrawItem>& out) {
  const GameObject& root = canvas.gameObject();
  if (!root.ActiveInHierarchy()) return;
  Collect(root, CanvasFrame(&canvas, screenPixels), EffectiveAlpha(root), true, out);
}

}  // namespace engine
