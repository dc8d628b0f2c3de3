#pragma once

namespace engine {

/// The share of the screen's width and height the 3D scene may be drawn at: below 1 it is drawn
/// smaller and scaled up, which saves pixel work on a screen the driver cannot fill in time.
inline constexpr float kMinRenderScale = 0.5f;
inline constexpr float kMaxRenderScale = 1.0f;

/// A target's size in pixels.
struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

/// The size of the 3D scene's target for a `screen` at `renderScale` (clamped to
/// kMinRenderScale..kMaxRenderScale; not a number counts as 1): each side rounded to the nearest
/// pixel and at least 1. At 1 it is the screen's own size.
PixelSize ScaledSceneSize(PixelSize screen, float renderScale);

}  // namespace engine
