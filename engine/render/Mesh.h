#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

// Renderer: draw Indices() as a triangle list over Positions()/Normals()/Uvs() (object space,
// one entry per vertex); re-upload when Version() changes; skip a mesh whose IsValid() is false.
// Winding: a front face is counter-clockwise as seen from the side its normal points to. In our
// left-handed space that means the face normal of triangle (a, b, c) is normalize(cross(c - a,
// b - a)). Seen through a camera looking along +z with +x right and +y up on screen, front faces
// are counter-clockwise on screen, which is GL's default front face.

namespace engine {

/// Triangle geometry in object space. Shared between renderers through shared_ptr.
class Mesh final {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name(std::move(name)) {}

  // Authored
  std::string name;

  /// Object-space vertex positions; references last until the next change of the mesh.
  const std::vector<Vec3>& Positions() const { return positions_; }
  /// Unit vertex normals, one per position.
  const std::vector<Vec3>& Normals() const { return normals_; }
  /// Texture coordinates, one per position; (0, 0) is the bottom-left of a texture.
  const std::vector<Vec2>& Uvs() const { return uvs_; }
  /// Three indices per triangle, each below VertexCount().
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  /// Number of vertices and of triangles.
  int VertexCount() const { return static_cast<int>(positions_.size()); }
  int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
  /// Bumped by every change, so the renderer knows to upload again.
  std::uint64_t Version() const { return version_; }

  /// Replaces the whole geometry. Normals and uvs may be empty: normals are then computed from
  /// the faces and uvs are zero. Returns false (with a warning, the mesh left unchanged) when the
  /// counts disagree, the index count is not a multiple of 3 or an index is out of range.
  bool SetGeometry(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                   std::vector<std::uint32_t> indices);
  /// Appends another mesh's geometry moved by `offset` (how the procedural builders combine
  /// parts, e.g. the capsule's caps and the stands' seats).
  void Append(const Mesh& other, Vec3 offset = Vec3(0.0f));
  /// Recomputes vertex normals as the normalised sum of the face normals around each vertex.
  void RecalculateNormals();
  /// Counts agree, indices are in range: safe to draw.
  bool IsValid() const;

  /// Smallest and largest corner over all positions; both zero for an empty mesh. Kept until
  /// the geometry changes, so reading them every frame costs nothing.
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;
  /// The centre of the bounds and the radius of the sphere through their corners (object space).
  Vec3 BoundsCentre() const;
  float BoundsRadius() const;

 private:
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<std::uint32_t> indices_;
  std::uint64_t version_ = 1;

  // The bounds of the geometry of version `version`.
  struct Bounds {
    Vec3 min{0.0f}, max{0.0f}, centre{0.0f};
    float radius = 0.0f;
    std::uint64_t version = 0;
  };
  const Bounds& CurrentBounds() const;
  mutable Bounds bounds_;
};

}  // namespace engine
