/*
 * Keeps GPU copies of meshes in a map keyed by mesh address, where a weak pointer and a version
 * decide whether a copy is still current. Coarse copies hang off the full copy's entry and are
 * reached through the same lookup, so a new mesh version discards both. GL objects are released
 * explicitly through Free, because dropping an entry does not delete them.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <vector>

#include "engine/render/MeshClustering.h"
#include "engine/render/gl/GlVertexFormats.h"

namespace engine {

namespace {

bool Faceted(const Mesh& mesh) {
  const std::vector<Vec3>& normals = mesh.Normals();
  const std::vector<std::uint32_t>& indices = mesh.Indices();
  // A squared 1e-5 is a distance of about 0.003, or roughly 0.2 degrees between unit normals,
  // which leaves room for rounding.
  constexpr float kSameNormal = 1e-5f;  // squared distance between unit normals
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3 first = normals[indices[i]];
    for (std::size_t corner = 1; corner < 3; ++corner) {
      const Vec3 d = normals[indices[i + corner]] - first;
      if (glm::dot(d, d) > kSameNormal) return false;
    }
  }
  return true;
}

}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [key, entry] : entries_) Free(entry);
}

// Recurses one level at most, since a coarse entry never gets a coarse copy of its own. The reset
// at the end zeroes the GL names, so freeing the same entry twice does nothing.
void GlMeshCache::Free(Entry& entry) {
  if (entry.coarse) Free(*entry.coarse);
  if (entry.vertexArray) glDeleteVertexArrays(1, &entry.vertexArray);
  if (entry.vertices) glDeleteBuffers(1, &entry.vertices);
  if (entry.indices) glDeleteBuffers(1, &entry.indices);
  entry = Entry{};
}

const GlMeshCache::Entry* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh) return nullptr;
  // A different mesh may live at a freed one's address: the weak pointer tells them apart. An
  // uploaded copy of this very version passed the checks below when it was made.
  if (auto found = entries_.find(mesh.get()); found != entries_.end()) {
    const Entry& known = found->second;
    if (known.vertexArray && known.version == mesh->Version() && known.mesh.lock() == mesh) return &known;
  }
  // Tested before the map is indexed, so a mesh that cannot be drawn does not add an entry.
  if (!mesh->IsValid() || mesh->Indices().empty()) return nullptr;
  // Finds the outdated entry or inserts an empty one. An outdated entry keeps its GL names, and
  // Upload refills them.
  Entry& entry = entries_[mesh.get()];

  entry.mesh = mesh;
  entry.version = mesh->Version();
  if (entry.coarse) Free(*entry.coarse);  // made again from the new geometry when asked for
  entry.coarse.reset();
  entry.coarseMade = false;
  Upload(entry, *mesh);
  return &entry;
}

const GlMeshCache::Entry* GlMeshCache::GetCoarse(const std::shared_ptr<Mesh>& mesh) {
  // Copies a third the size or more are not worth a draw call of their own.
  constexpr int kCellsPerAxis = 2;
  constexpr float kMostKept = 0.65f;
  const Entry* full = Get(mesh);
  if (!full) return nullptr;
  Entry& entry = entries_[mesh.get()];
  if (!entry.coarseMade) {
    // Set before the attempt, so a copy that turns out too large is not computed again on every
    // call. Get clears it when the mesh changes.
    entry.coarseMade = true;
    const std::shared_ptr<Mesh> coarse = MakeClusteredMesh(*mesh, kCellsPerAxis);
    // For a mesh of 200 triangles, a copy of 120 is kept and one of 140 is refused. A copy with no
    // triangles left is refused too, and the full copy is drawn instead.
    if (coarse->TriangleCount() > 0 &&
        static_cast<float>(coarse->TriangleCount()) <= kMostKept * static_cast<float>(mesh->TriangleCount())) {
      entry.coarse = std::make_unique<Entry>();
      // The coarse entry's weak pointer stays empty: Sweep tests the outer entry's, and Free takes
      // both together.
      entry.coarse->version = entry.version;
      Upload(*entry.coarse, *coarse);
    }
  }
  return entry.coarse ? entry.coarse.get() : full;
}

void GlMeshCache::Upload(Entry& entry, const Mesh& mesh) {
  if (!entry.vertexArray) {
    glGenVertexArrays(1, &entry.vertexArray);
    glGenBuffers(1, &entry.vertices);
    glGenBuffers(1, &entry.indices);
  }
  std::vector<MeshVertex> vertices(static_cast<std::size_t>(mesh.VertexCount()));
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    vertices[i] = MeshVertex{mesh.Positions()[i], mesh.Normals()[i], mesh.Uvs()[i]};
  }
  // The vertex array must be bound first: it records the attribute layout, the buffer each
  // attribute reads and the index buffer set below. Locations 0, 1 and 2 must match the vertex
  // shader's position, normal and uv inputs.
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
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  entry.indexCount = static_cast<GLsizei>(mesh.Indices().size());
  entry.faceted = Faceted(mesh);
  // Unbound so that a later index buffer binding elsewhere cannot change this vertex array.
  glBindVertexArray(0);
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
