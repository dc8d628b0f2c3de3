#pragma once
#include <functional>

#include "engine/math/Vec.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class CanvasGroup;
class Component;
class Transform;

// Starting a tween: each takes its start value when called and runs in the target's scene (see
// TweenSystem for timing). Several tweens may drive one value; the one started last writes last.

/// Tweens `target`'s local scale to `targetScale` over `seconds`; dies with the transform.
TweenHandle TweenScale(Transform& target, Vec3 targetScale, float seconds, TweenOptions options = {});
/// Tweens `group`'s alpha to `targetAlpha` over `seconds`; dies with the canvas group.
TweenHandle TweenAlpha(CanvasGroup& group, float targetAlpha, float seconds, TweenOptions options = {});
/// Tweens any float, read once through `get` and written through `set`, to `target` over
/// `seconds`. Dies with `owner`, so `get` and `set` may safely refer to it.
TweenHandle TweenFloat(Component& owner, std::function<float()> get, std::function<void(float)> set, float target,
                       float seconds, TweenOptions options = {});

}  // namespace engine
