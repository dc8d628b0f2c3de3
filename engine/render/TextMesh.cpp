/*
 * Lists the text for drawing on enable; disabling copes with a scene without a registry.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

void TextMesh::OnEnable() { RenderRegistry::Of(scene()).Add(*this); }

void TextMesh::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::FindIn(scene())) registry->Remove(*this);
}

}  // namespace engine
