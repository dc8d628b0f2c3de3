/*
 * Keeps idle gems in a queue: a request takes the front one, places it over the world point and
 * starts a flight routine, which puts it back at the end of the queue on arrival. A gem in flight
 * is in no queue, so it cannot be handed out twice.
 */
#include "game/finalhit/UIGemPooling.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"
#include "engine/ui/UiLayout.h"

void UIGemPooling::Init() {
  mainCamera = engine::Camera::Main(scene());
  gemsRectTransforms.clear();
  for (engine::Transform* child : transform().Children()) {
    if (auto* rect = child->gameObject().GetComponent<engine::RectTransform>()) gemsRectTransforms.emplace_back(rect);
  }
}

void UIGemPooling::DequeueGem(engine::Vec3 gemWorldPos, std::function<void()> Callback) {
  while (!gemsRectTransforms.empty() && !gemsRectTransforms.front()) gemsRectTransforms.pop_front();
  if (gemsRectTransforms.empty()) {
    engine::Log::Warning("every gem is in flight; this gem request is dropped");
    return;
  }
  engine::Ref<engine::RectTransform> gem = gemsRectTransforms.front();
  gemsRectTransforms.pop_front();
  if (mainCamera) {
    // Place the gem's pivot on the world point's screen position.
    const engine::Vec2 screen(static_cast<float>(runtime().screen.width), static_cast<float>(runtime().screen.height));
    const engine::Vec3 target = mainCamera->WorldToScreenPoint(gemWorldPos);
    const engine::Rect rect = engine::ComputeScreenRect(*gem, screen);
    const engine::Vec2 pivotOnScreen = rect.Min() + (rect.Max() - rect.Min()) * gem->pivot;
    const float pixelScale = engine::ComputePixelScale(*gem, screen);
    // The shift is relative, so it holds wherever the last flight left the gem. It is measured in
    // pixels and divided into canvas units: 100 pixels at a scale of 2 move the anchored position
    // by 50.
    if (pixelScale > 0.0f) gem->anchoredPosition += (engine::Vec2(target) - pivotOnScreen) / pixelScale;
  }
  gem->gameObject().SetActive(true);
  StartRoutine(MoveGem(gem, std::move(Callback)));
}

engine::Routine UIGemPooling::MoveGem(engine::Ref<engine::RectTransform> gem, std::function<void()> Callback) {
  const engine::Vec2 start = gem ? gem->anchoredPosition : engine::Vec2(0.0f);
  const engine::Vec2 target(0.0f);
  for (float progress = 0.0f; progress <= 1.0f;) {
    if (gem) gem->anchoredPosition = start + (target - start) * engine::Clamp01(progress);
    progress += kFlightRate * Time().DeltaTime();
    co_await engine::NextFrame{};
  }
  // Runs even if the gem was destroyed on the way, so the requester still hears of the arrival.
  // The gem is not queued again yet, so a request made inside the callback gets another one.
  if (Callback) Callback();
  if (!gem) co_return;
  gem->gameObject().SetActive(false);
  gemsRectTransforms.push_back(gem);
}
