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
    /// Every triangle has one normal at all three corners (a box, a plane; not a sphere), so its
    /// lighting is the same over each face.
    bool faceted = false;
    /// The coarse copy (see GetCoarse), made when first asked for; null until then.
    std::unique_ptr<Entry> coarse;
    bool coarseMade = false;  // asked for already (the copy may have saved too little to keep)
  };

  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  /// The uploaded copy of `mesh` (valid until the next Sweep), or null for an invalid mesh.
  const Entry* Get(const std::shared_ptr<Mesh>& mesh);
  /// For drawing `mesh` only a few pixels across: the uploaded copy of a coarse version of it
  /// (MakeClusteredMesh), or its own copy when that would hardly be smaller. Valid until the
  /// next Sweep; null for an invalid mesh.
  const Entry* GetCoarse(const std::shared_ptr<Mesh>& mesh);
  /// Frees the copies of meshes that no longer exist.
  void Sweep();
  std::size_t Size() const { return entries_.size(); }

 private:
  static void Free(Entry& entry);
  static void Upload(Entry& entry, const Mesh& mesh);
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine
