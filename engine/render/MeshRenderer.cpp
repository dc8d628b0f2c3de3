/*
 * Resolves what a renderer draws with by looking in its own property block first and its shared
 * material second. The three toon colours are cached, since their lookups compare strings, and the
 * component is registered with the scene's RenderRegistry while enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"
#include "engine/render/ShaderProperty.h"

namespace engine {

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  block_ = block;
  // The cache check looks only at the material, so a new block has to drop the cached colours
  // itself.
  shadingValid_ = false;
}

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& into) const { into = block_; }

Rgba MeshRenderer::EffectiveColor(std::string_view name) const {
  if (auto overridden = block_.FindColor(name)) return *overridden;
  if (material) return material->GetColor(name);
  return Rgba{1.0f, 1.0f, 1.0f, 1.0f};
}

float MeshRenderer::EffectiveFloat(std::string_view name) const {
  if (auto overridden = block_.FindFloat(name)) return *overridden;
  return material ? material->GetFloat(name) : 0.0f;
}

const MeshRenderer::ShadingColors& MeshRenderer::EffectiveShadingColors() const {
  // Neither handle ordering before the other means both share one owner, or both are empty. This
  // works even after the old material is gone, without locking the weak handle.
  const bool sameMaterial =
      !shadingMaterial_.owner_before(material) && !material.owner_before(shadingMaterial_) &&
      (!material || material->ColorVersion() == shadingMaterialVersion_);
  // The flag matters on the first call without a material: both handles are empty and would match,
  // though nothing has been resolved yet.
  if (shadingValid_ && sameMaterial) return shading_;
  shading_ = ShadingColors{EffectiveColor(ShaderProperty::kColor), EffectiveColor(ShaderProperty::kColorDim),
                           EffectiveColor(ShaderProperty::kColorDimSteps)};
  shadingMaterial_ = material;
  shadingMaterialVersion_ = material ? material->ColorVersion() : 0;
  shadingValid_ = true;
  return shading_;
}

void MeshRenderer::OnEnable() { RenderRegistry::Of(scene()).Add(*this); }

void MeshRenderer::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::FindIn(scene())) registry->Remove(*this);
}

}  // namespace engine
