/*
 * Maps linear progress to eased progress and looks curves up by name. The Out curves are the In
 * curves mirrored through u = 1 - t.
 */
#include "engine/math/Ease.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr float kHalfPi = 1.57079632679489662f;
constexpr float kPi = 3.14159265358979324f;
// The customary Back constant: about 10% overshoot.
constexpr float kBack = 1.70158f;
constexpr float kBackCubic = kBack + 1.0f;

// An ease needs a row here to be found by name, and a case in ApplyEase to have a curve.
constexpr std::array<std::pair<std::string_view, Ease>, 12> kNames{{
    {"Linear", Ease::Linear},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"OutBack", Ease::OutBack},
    {"InBack", Ease::InBack},
}};

}  // namespace

// The first test is negated so that a NaN also gives 0. Input is limited to 0..1, but the Back
// curves can leave that range.
float ApplyEase(Ease ease, float t) {
  // Exact ends matter: a tween that finishes must land on its target, not a rounding error off.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - u * u;
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - u * u * u;
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(t * kPi));
    case Ease::OutBack:
      // The bracket turns negative once u falls below about 0.63, which lifts the result above 1:
      // t = 0.5 gives about 1.088.
      return 1.0f - u * u * (kBackCubic * u - kBack);
    case Ease::InBack:
      return t * t * (kBackCubic * t - kBack);
  }
  return t;
}

// The match is exact, including case, and an unknown name gives an empty optional rather than a
// default curve.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& [text, ease] : kNames) {
    if (text == name) return ease;
  }
  return std::nullopt;
}

}  // namespace engine
