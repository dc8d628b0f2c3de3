#pragma once
#include "engine/core/Component.h"

namespace engine {

/// Fades a whole UI branch: `alpha` multiplies the alpha of everything at and below its object
/// (nested groups multiply). See EffectiveAlpha in UiLayout.h.
class CanvasGroup final : public Component {
 public:
  // Authored
  /// 0 invisible .. 1 as authored; values outside are clamped when read.
  float alpha = 1.0f;
  /// Kept for the scene's controls; no engine behaviour hangs on it.
  bool interactable = true;
  /// When false, ContainsScreenPoint ignores this branch.
  bool blocksRaycasts = true;
};

}  // namespace engine
