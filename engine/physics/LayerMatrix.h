#pragma once
#include <array>
#include <cstdint>

namespace engine {

/// Which of the 32 layers meet which: contacts, triggers. All pairs meet unless switched off.
class LayerMatrix {
 public:
  static constexpr int kLayers = 32;

  LayerMatrix() { rows_.fill(~0u); }

  /// Sets whether `layerA` and `layerB` (0..31) meet; false (and nothing changed) when either is
  /// out of range.
  bool Set(int layerA, int layerB, bool collide);
  /// Whether `layerA` and `layerB` meet; false for layers out of range.
  bool Collide(int layerA, int layerB) const;
  /// The layers that any layer among the bits of `layerBits` meets.
  std::uint32_t CollidesWith(std::uint32_t layerBits) const;

  static bool Valid(int layer) { return layer >= 0 && layer < kLayers; }
  /// `layer`, or 0 when it is out of range.
  static int Safe(int layer) { return Valid(layer) ? layer : 0; }

 private:
  std::array<std::uint32_t, kLayers> rows_;
};

}  // namespace engine
