#include "engine/render/gl/GlMeshCache.h"

#include <vector>

#include "engine/render/gl/GlVertexFormats.h"

namespace engine {

GlMeshCache::~GlMeshCache() {
  for (auto& [key, entry] : entries_) Free(entry);
}

void GlMeshCache::Free(Entry& entry) {
  if (entry.vertexArray) glDeleteVertexArrays(1, &entry.vertexArray);
  if (entry.vertices) glDeleteBuffers(1, &entry.vertices);
  if (entry.indices) glDeleteBuffers(1, &entry.indices);
  entry = Entry{};
}

const GlMeshCache::Entry* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || !mesh->IsValid() || mesh->Indices().empty()) return nullptr;
  Entry& entry = entries_[mesh.get()];
  // A different mesh may live at a freed one's address: the weak pointer tells them apart.
  if (entry.vertexArray && entry.mesh.lock() == mesh && entry.version == mesh->Version()) return &entry;

  if (!entry.vertexArray) {
    glGenVertexArrays(1, &entry.vertexArray);
    glGenBuffers(1, &entry.vertices);
    glGenBuffers(1, &entry.indices);
  }
  entry.mesh = mesh;
  entry.version = mesh->Version();

  std::vector<MeshVertex> vertices(static_cast<std::size_t>(mesh->VertexCount()));
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    vertices[i] = MeshVertex{mesh->Positions()[i], mesh->Normals()[i], mesh->Uvs()[i]};
  }
  glBindVertexArray(entry.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
               mesh->Indices().data(), GL_STATIC_DRAW);
  entry.indexCount = static_cast<GLsizei>(mesh->Indices().size());
  glBindVertexArray(0);
  return &entry;
}

void GlMeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
