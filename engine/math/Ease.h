#pragma once
#include <optional>
#include <string_view>

namespace engine {

/// Easing shapes for tweens and camera blends. Names match the level file's strings.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,
  InBack,
};

/// Eased progress for progress `t` (clamped to [0, 1]); 0 gives 0 and 1 gives 1 exactly. The Back
/// shapes leave [0, 1] in between (OutBack overshoots above 1, InBack dips below 0).
float ApplyEase(Ease ease, float t);
/// The ease named like its enumerator ("OutQuad"); case-sensitive; nullopt for any other text.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
