#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"
#include "engine/math/Rgba.h"
#include "engine/render/Texture.h"

// Renderer: for every SpriteRenderer in RenderRegistry::SpriteRenderers(), draw an alpha-blended
// quad of `size` (world units, times the object's lossy x/y scale) centred on the object's world
// position, unlit, coloured `color` times the texture (white without one), cut to `shape`.
// Billboard: the quad faces the camera. Fixed: it lies in the object's local XY plane, facing the
// object's -z (rotate the object to lay it on the ground). Draw after opaque meshes, far to near,
// then by `sortingOrder`.

namespace engine {

enum class SpriteFacing {
  Billboard,  // always faces the camera
  Fixed,      // local XY plane of the object, facing its -z
};

/// Outline of the sprite inside its quad, so markers need no texture.
enum class SpriteShape {
  Rectangle,  // the whole quad
  Disc,       // the inscribed ellipse, edge softened over about a pixel
  Ring,       // the ellipse minus an inner one of `ringInnerFraction`
};

/// A flat, unlit picture in the world: markers, decals, glows.
class SpriteRenderer final : public Component {
 public:
  // Authored
  Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
  /// Width and height in world units.
  Vec2 size{1.0f, 1.0f};
  /// Optional picture; null draws `color` alone.
  std::shared_ptr<Texture> texture;
  SpriteFacing facing = SpriteFacing::Billboard;
  SpriteShape shape = SpriteShape::Rectangle;
  /// Inner radius of a Ring as a fraction of the outer one, 0..1.
  float ringInnerFraction = 0.7f;
  /// Higher draws later (on top) among sprites at the same distance.
  int sortingOrder = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  RenderSlot renderSlot_;
};

}  // namespace engine
