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

float OwnAlpha(const GameObject& object) {
  float alpha = 1.0f;
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    alpha *= std::isfinite(group->alpha) ? std::clamp(group->alpha, 0.0f, 1.0f) : 0.0f;
  }
  return alpha;
}

// Frames and alphas are carried down the walk, so each element is laid out once.
void Collect(const GameObject& object, const UiFrame& parentFrame, float parentAlpha, bool isCanvas,
             std::vector<UiDrawItem>& out) {
  if (!object.ActiveSelf()) return;
  const float alpha = parentAlpha * (isCanvas ? 1.0f : OwnAlpha(object));
  if (alpha <= 0.0f) return;  // nothing below can show
  const RectTransform* rt = isCanvas ? nullptr : object.GetComponent<RectTransform>();
  const UiFrame frame = rt ? PlaceInParent(parentFrame, *rt) : parentFrame;
  const Rect screenRect = frame.ScreenRect();
  for (const UIImage* image : object.GetComponents<UIImage>()) {
    if (image->IsActiveAndEnabled()) out.push_back({image, nullptr, screenRect, alpha, frame.scale.x});
  }
  for (const UIText* text : object.GetComponents<UIText>()) {
    if (text->IsActiveAndEnabled()) out.push_back({nullptr, text, screenRect, alpha, frame.scale.x});
  }
  for (const Transform* child : object.transform().Children()) {
    // A canvas further down draws itself, in its own sorting order.
    if (child->gameObject().GetComponent<Canvas>()) continue;
    Collect(child->gameObject(), frame, alpha, false, out);
  }
}

}  // namespace

std::vector<UiDrawItem> CollectUiDrawList(const Canvas& canvas, Vec2 screenPixels) {
  std::vector<UiDrawItem> items;
  const GameObject& root = canvas.gameObject();
  if (!root.ActiveInHierarchy()) return items;
  Collect(root, CanvasFrame(&canvas, screenPixels), EffectiveAlpha(root), true, items);
  return items;
}

}  // namespace engine
