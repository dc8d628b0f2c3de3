#include "engine/render/TextMesh.h"

#include "engine/render/RenderRegistry.h"
#include "engine/render/Utf8.h"

namespace engine {

std::vector<char32_t> TextMesh::CodePoints() const { return DecodeUtf8(text); }

void TextMesh::OnEnable() { RenderRegistry::Of(scene()).Add(*this); }

void TextMesh::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::FindIn(scene())) registry->Remove(*this);
}

}  // namespace engine
