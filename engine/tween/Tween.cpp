/*
 * Builds tweens as closures that write a blend of a start and a target value, and hands them to
 * the TweenSystem of the owner's scene. The start is read once, at the call, so a change made to
 * the value by other code later is overwritten by the next write rather than blended in.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

TweenHandle TweenScale(Transform& target, Vec3 targetScale, float seconds, TweenOptions options) {
  const Vec3 start = target.localScale;
  // Holds the transform by reference, so it must not be called once the transform is gone; the
  // start and target scales are copies.
  auto apply = [&target, start, targetScale](float e) {
    target.localScale = Vec3(LerpUnclamped(start.x, targetScale.x, e), LerpUnclamped(start.y, targetScale.y, e),
                             LerpUnclamped(start.z, targetScale.z, e));
  };
  return target.gameObject().scene().GetSystem<TweenSystem>().Start(target, std::move(apply), seconds,
                                                                   std::move(options));
}

TweenHandle TweenAlpha(CanvasGroup& group, float targetAlpha, float seconds, TweenOptions options) {
  // Both closures refer to the group itself, which is also passed as the owner.
  return TweenFloat(group, [&group] { return group.alpha; }, [&group](float alpha) { group.alpha = alpha; },
                    targetAlpha, seconds, std::move(options));
}

TweenHandle TweenFloat(Component& owner, std::function<float()> get, std::function<void(float)> set, float target,
                       float seconds, TweenOptions options) {
  if (!get || !set) Log::Warning("TweenFloat: a tween needs both a getter and a setter; this one writes nothing");
  const float start = get ? get() : 0.0f;
  auto apply = [set = std::move(set), start, target](float e) {
    // From 1 to 3, e = 0.5 writes 2.
    if (set) set(LerpUnclamped(start, target, e));
  };
  return owner.scene().GetSystem<TweenSystem>().Start(owner, std::move(apply), seconds, std::move(options));
}

}  // namespace engine
