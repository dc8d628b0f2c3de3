#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Rgba.h"

// Renderer: a renderer's block overrides its material's values of the same name (see
// MeshRenderer::EffectiveColor); the block itself is never drawn.

namespace engine {

/// Named colour and float overrides that one renderer applies over its shared material, so
/// many tiles share one material and still get a colour each. A plain value: copying copies the
/// values, and `MeshRenderer::SetPropertyBlock` keeps its own copy.
class MaterialPropertyBlock final {
 public:
  /// Sets (or adds) the colour override `name`.
  void SetColor(std::string_view name, Rgba color);
  /// The colour override `name`, or transparent black (0, 0, 0, 0) when the block lacks it.
  Rgba GetColor(std::string_view name) const;
  /// The colour override `name`, if the block has one.
  std::optional<Rgba> FindColor(std::string_view name) const;

  /// Sets (or adds) the float override `name`.
  void SetFloat(std::string_view name, float value);
  /// The float override `name`, or 0 when the block lacks it.
  float GetFloat(std::string_view name) const;
  /// The float override `name`, if the block has one.
  std::optional<float> FindFloat(std::string_view name) const;

  /// Removes every override.
  void Clear();
  /// No overrides at all.
  bool IsEmpty() const { return colors_.empty() && floats_.empty(); }

  /// Every override, in the order first set (for the renderer and for copying).
  const std::vector<std::pair<std::string, Rgba>>& Colors() const { return colors_; }
  const std::vector<std::pair<std::string, float>>& Floats() const { return floats_; }

 private:
  // A handful of entries each: a flat list beats a map.
  std::vector<std::pair<std::string, Rgba>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine
