/*
 * Stores a material's colours and floats as short named lists and its single texture slot as plain
 * members. Setters overwrite or append by name, the Find methods report absence as an empty
 * optional, and the Get methods put a default in its place. Only colour changes are counted,
 * through colorVersion_, which MeshRenderer compares to decide whether its resolved colours still
 * hold.
 */
#include "engine/render/Material.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/render/NamedValues.h"

namespace engine {

// These three entries exist in every material from the start, so FindColor on them is never empty
// and they come first in Colors(), in this order.
Material::Material(std::string materialName) : name(std::move(materialName)) {
  SetColor(ShaderProperty::kColor, Rgba{1.0f, 1.0f, 1.0f, 1.0f});
  SetColor(ShaderProperty::kColorDim, Rgba{0.6f, 0.6f, 0.6f, 1.0f});
  SetColor(ShaderProperty::kColorDimSteps, Rgba{0.8f, 0.8f, 0.8f, 1.0f});
}

std::shared_ptr<Material> Material::Toon(std::string name, Rgba lit, Rgba shade, Rgba band) {
  auto material = std::make_shared<Material>(std::move(name));
  // The constructor has already added these names, so the values are replaced in place and the
  // list's order does not change.
  material->SetColor(ShaderProperty::kColor, lit);
  material->SetColor(ShaderProperty::kColorDim, shade);
  material->SetColor(ShaderProperty::kColorDimSteps, band);
  return material;
}

std::shared_ptr<Material> Material::Unlit(std::string name, Rgba color) {
  auto material = std::make_shared<Material>(std::move(name));
  material->shading = MaterialShading::Unlit;
  material->SetColor(ShaderProperty::kColor, color);
  // Worked out once from the colour given here: alpha 0.5 gives a blended material, 1.0 an opaque
  // one. A later SetColor does not touch the flag, so code that fades the material has to set it
  // too.
  material->transparent = color.a < 1.0f;
  return material;
}

void Material::SetColor(std::string_view propertyName, Rgba color) {
  SetNamed(colors_, propertyName, color);
  // Moves on even when the same colour is set again; that costs a reader one extra lookup but
  // never leaves it with an old colour.
  ++colorVersion_;
}

Rgba Material::GetColor(std::string_view propertyName) const {
  return FindColor(propertyName).value_or(Rgba{1.0f, 1.0f, 1.0f, 1.0f});
}

std::optional<Rgba> Material::FindColor(std::string_view propertyName) const { return FindNamed(colors_, propertyName); }

void Material::SetFloat(std::string_view propertyName, float value) { SetNamed(floats_, propertyName, value); }

float Material::GetFloat(std::string_view propertyName) const { return FindFloat(propertyName).value_or(0.0f); }

std::optional<float> Material::FindFloat(std::string_view propertyName) const { return FindNamed(floats_, propertyName); }

// The gate that all six texture accessors pass through. Any other name logs a warning on each
// call, from getters as well, after which setters do nothing and getters return their neutral
// value.
bool Material::IsMainTexture(std::string_view propertyName) const {
  if (propertyName == ShaderProperty::kMainTex) return true;
  Log::Warning("material '" + name + "' has no texture property '" + std::string(propertyName) + "'");
  return false;
}

void Material::SetTexture(std::string_view propertyName, std::shared_ptr<Texture> texture) {
  if (IsMainTexture(propertyName)) mainTexture_ = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view propertyName) const {
  return IsMainTexture(propertyName) ? mainTexture_ : nullptr;
}

void Material::SetTextureScale(std::string_view propertyName, Vec2 scale) {
  if (IsMainTexture(propertyName)) mainTextureScale_ = scale;
}

Vec2 Material::GetTextureScale(std::string_view propertyName) const {
  return IsMainTexture(propertyName) ? mainTextureScale_ : Vec2(1.0f);
}

void Material::SetTextureOffset(std::string_view propertyName, Vec2 offset) {
  if (IsMainTexture(propertyName)) mainTextureOffset_ = offset;
}

Vec2 Material::GetTextureOffset(std::string_view propertyName) const {
  return IsMainTexture(propertyName) ? mainTextureOffset_ : Vec2(0.0f);
}

}  // namespace engine
