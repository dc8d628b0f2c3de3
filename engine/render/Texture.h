#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Rgba.h"

// Renderer: upload Pixels() as an RGBA8 texture of Width() x Height(), rows bottom-up (row 0 is
// v = 0); upload again whenever Version() differs from the one it uploaded. Sample with repeat
// wrapping when `repeat` is set (the turf tiles once per section), clamp otherwise; linear
// filtering when `smooth` is set, nearest otherwise.

namespace engine {

/// An RGBA8 image made in code (no image files: the turf and the few decals are procedural).
/// Shared between materials and sprites through shared_ptr; lives as long as its last user.
class Texture final {
 public:
  // Authored
  /// Repeat outside 0..1 (true) or clamp to the edge (false).
  bool repeat = true;
  /// Linear filtering (true) or nearest texel (false).
  bool smooth = true;

  /// An empty 0 x 0 texture.
  Texture() = default;
  /// A `width` x `height` texture filled with `fill`. Sizes below 0 are taken as 0 (with a warning).
  Texture(int width, int height, Rgba fill = Rgba{1.0f, 1.0f, 1.0f, 1.0f});

  /// Size in texels; fixed at construction.
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Width() * Height() * 4 bytes, R G B A per texel, row 0 first (bottom row, v = 0).
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  /// Bumped by every change; the renderer re-uploads when it differs from what it holds.
  std::uint64_t Version() const { return version_; }

  /// Sets one texel (channels 0..1, clamped). Out-of-range coordinates are ignored with a warning.
  void SetPixel(int x, int y, Rgba color);
  /// The texel at (x, y); transparent black when out of range.
  Rgba GetPixel(int x, int y) const;
  /// Fills the rectangle [x, x + w) x [y, y + h), clipped to the texture.
  void FillRect(int x, int y, int w, int h, Rgba color);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
