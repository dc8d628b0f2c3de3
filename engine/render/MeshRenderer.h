#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"
#include "engine/math/Vec.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"

// Renderer: for every MeshRenderer in RenderRegistry::MeshRenderers() (all live: enabled, on an
// active object) that is `drawn`, draw `mesh` with `material` at the object's LocalToWorldMatrix(). Read colours
// and floats through EffectiveColor/EffectiveFloat so the property block applies. Skip it when
// mesh or material is null. When `castsBlobShadow` is set, also draw a soft dark disc of
// `blobShadowRadius` (times the object's largest horizontal lossy scale) on the ground plane
// y = blobShadowGroundHeight below the object's world position, fading out as the object rises.

namespace engine {

/// Draws a mesh with a shared material and this renderer's own overrides. Enabled = drawn.
class MeshRenderer final : public Component {
 public:
  // Authored
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  /// Draw the soft fake shadow under this object (characters).
  bool castsBlobShadow = false;
  /// Radius of the blob shadow in world units at scale 1.
  float blobShadowRadius = 0.5f;
  /// World height of the ground the blob shadow lies on.
  float blobShadowGroundHeight = 0.0f;
  /// False keeps the renderer live (its mesh, colours and blob shadow stay as they are, for
  /// whoever reads them) while its mesh is not drawn: for a piece that another renderer draws
  /// on its behalf, as a whole row of a crowd drawn at once.
  bool drawn = true;
  /// Four numbers handed to the material's own shader with this renderer's instance (see
  /// ShaderCode.h); the built-in shading ignores them.
  Vec4 shaderParams{0.0f};

  /// Replaces this renderer's overrides with a copy of `block`'s values; later changes to `block`
  /// do not reach the renderer until it is applied again. An empty block removes all overrides.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  /// Copies this renderer's overrides into `into` (replacing what it held).
  void GetPropertyBlock(MaterialPropertyBlock& into) const;
  /// A copy of this renderer's overrides.
  MaterialPropertyBlock GetPropertyBlock() const { return block_; }
  bool HasPropertyBlock() const { return !block_.IsEmpty(); }

  /// Colour `name` as drawn: the block's override, else the material's value, else white.
  Rgba EffectiveColor(std::string_view name) const;
  /// Float `name` as drawn: the block's override, else the material's value, else 0.
  float EffectiveFloat(std::string_view name) const;

  /// The three toon colours as drawn ("_Color", "_ColorDim", "_ColorDimSteps"), each as
  /// EffectiveColor gives it. Looked up by name only when the block, the material or one of its
  /// colours changed since the last call; the reference lasts until the next call.
  struct ShadingColors {
    Rgba lit, shade, band;
  };
  const ShadingColors& EffectiveShadingColors() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  RenderSlot renderSlot_;
  MaterialPropertyBlock block_;
  // What EffectiveShadingColors last resolved, and from what. The weak handle keeps the old
  // material's address from being reused while it is compared against.
  mutable ShadingColors shading_{};
  mutable std::weak_ptr<const Material> shadingMaterial_;
  mutable std::uint64_t shadingMaterialVersion_ = 0;
  mutable bool shadingValid_ = false;
};

}  // namespace engine
