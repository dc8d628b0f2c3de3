/*
 * Holds one renderer's named overrides in two flat lists, searched by exact name through the
 * NamedValues helpers. A colour and a float may share a name without clashing.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/NamedValues.h"

namespace engine {

void MaterialPropertyBlock::SetColor(std::string_view name, Rgba color) { SetNamed(colors_, name, color); }

Rgba MaterialPropertyBlock::GetColor(std::string_view name) const {
  // A stored (0, 0, 0, 0) looks the same as a missing entry here; FindColor tells them apart.
  return FindColor(name).value_or(Rgba{0.0f, 0.0f, 0.0f, 0.0f});
}

std::optional<Rgba> MaterialPropertyBlock::FindColor(std::string_view name) const { return FindNamed(colors_, name); }

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { SetNamed(floats_, name, value); }

float MaterialPropertyBlock::GetFloat(std::string_view name) const { return FindFloat(name).value_or(0.0f); }

std::optional<float> MaterialPropertyBlock::FindFloat(std::string_view name) const { return FindNamed(floats_, name); }

void MaterialPropertyBlock::Clear() {
  colors_.clear();
  floats_.clear();
}

}  // namespace engine
