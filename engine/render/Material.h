#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/render/ShaderCode.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

// Renderer: pick the program by `shading`. Toon: two-band toon shading, "_Color" where lit,
// "_ColorDim" in shade, "_ColorDimSteps" in a narrow band between, times the main texture
// sampled at uv * MainTextureScale() + MainTextureOffset() (white when there is no texture).
// Unlit: "_Color" times the texture. Blend with alpha when `transparent` (draw those after the
// opaque ones, far to near). Read colours through MeshRenderer::EffectiveColor so that property
// blocks apply. Materials are read every frame; only their texture is uploaded.

namespace engine {

enum class MaterialShading {
  Toon,   // lit / band / shade colours
  Unlit,  // flat "_Color"
};

/// A stylised material, shared between renderers through shared_ptr: changing it changes every
/// renderer that uses it (per-renderer changes go into a MaterialPropertyBlock instead).
class Material final {
 public:
  // Authored
  std::string name;
  MaterialShading shading = MaterialShading::Toon;
  /// Alpha-blended rather than opaque.
  bool transparent = false;
  /// Drawn without back-face culling (flags, thin decals).
  bool doubleSided = false;
  /// A program of the content's own in place of `shading` (see ShaderCode.h); null for the
  /// built-in shading.
  std::shared_ptr<const ShaderCode> shader;

  /// A toon material with white "_Color", grey "_ColorDim" and light grey "_ColorDimSteps".
  explicit Material(std::string name = "Material");

  /// A toon material with the three colours set.
  static std::shared_ptr<Material> Toon(std::string name, Rgba lit, Rgba shade, Rgba band);
  /// An unlit material of one colour.
  static std::shared_ptr<Material> Unlit(std::string name, Rgba color);

  /// Sets (or adds) colour property `name`.
  void SetColor(std::string_view name, Rgba color);
  /// Colour property `name`; white when the material lacks it.
  Rgba GetColor(std::string_view name) const;
  /// Colour property `name`, if the material has one.
  std::optional<Rgba> FindColor(std::string_view name) const;
  /// Bumped by every SetColor, so a reader can keep colours it resolved from this material.
  std::uint64_t ColorVersion() const { return colorVersion_; }
  bool HasColor(std::string_view name) const { return FindColor(name).has_value(); }

  /// Sets (or adds) float property `name`.
  void SetFloat(std::string_view name, float value);
  /// Float property `name`; 0 when the material lacks it.
  float GetFloat(std::string_view name) const;
  /// Float property `name`, if the material has one.
  std::optional<float> FindFloat(std::string_view name) const;

  /// The texture of property `name`. "_MainTex" is the only texture property; other names are
  /// ignored with a warning (and read as null, scale 1, offset 0). Null: no texture.
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  /// The texture of property `name`; null when unset.
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  /// Tiling of texture property `name`: how many repeats across uv 0..1.
  void SetTextureScale(std::string_view name, Vec2 scale);
  /// Tiling of texture property `name`; (1, 1) until set.
  Vec2 GetTextureScale(std::string_view name) const;
  /// Offset of texture property `name` in uv units, added after the scale.
  void SetTextureOffset(std::string_view name, Vec2 offset);
  /// Offset of texture property `name`; (0, 0) until set.
  Vec2 GetTextureOffset(std::string_view name) const;

  // The main texture, as the renderer reads it.
  std::shared_ptr<Texture> MainTexture() const { return mainTexture_; }
  Vec2 MainTextureScale() const { return mainTextureScale_; }
  Vec2 MainTextureOffset() const { return mainTextureOffset_; }

  /// Every colour and float property, in the order first set.
  const std::vector<std::pair<std::string, Rgba>>& Colors() const { return colors_; }
  const std::vector<std::pair<std::string, float>>& Floats() const { return floats_; }

 private:
  bool IsMainTexture(std::string_view name) const;

  std::vector<std::pair<std::string, Rgba>> colors_;  // see NamedValues.h
  std::uint64_t colorVersion_ = 0;
  std::vector<std::pair<std::string, float>> floats_;
  std::shared_ptr<Texture> mainTexture_;
  Vec2 mainTextureScale_{1.0f, 1.0f};
  Vec2 mainTextureOffset_{0.0f, 0.0f};
};

}  // namespace engine
