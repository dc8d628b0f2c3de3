/*
 * Lists the sprite for drawing on enable and takes it off on disable, if a registry exists.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

void SpriteRenderer::OnEnable() { RenderRegistry::Of(scene()).Add(*this); }

void SpriteRenderer::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::FindIn(scene())) registry->Remove(*this);
}

}  // namespace engine
