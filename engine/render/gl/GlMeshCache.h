#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "engine/render/Mesh.h"

namespace engine {

/// The GPU copies of meshes: one vertex array (interleaved MeshVertex buffer and a 32-bit index
/// buffer) per mesh, uploaded on first use and again when the mesh's version changes. Copies of
/// meshes nobody holds any more are freed by Sweep. Needs a current GL context for its whole life.
class GlMeshCache {
 public:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version = 0;
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
  };

  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  /// The uploaded copy of `mesh` (valid until the next Sweep), or null for an invalid mesh.
  const Entry* Get(const std::shared_ptr<Mesh>& mesh);
  /// Frees the copies of meshes that no longer exist.
  void Sweep();
  std::size_t Size() const { return entries_.size(); }

 private:
  static void Free(Entry& entry);
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine
