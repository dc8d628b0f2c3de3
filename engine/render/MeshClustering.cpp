/*
 * Simplifies a mesh by merging the vertices that share a grid cell. One pass assigns each vertex
 * to a cluster and sums positions and normals, a second turns the sums into means, and a third
 * rewrites the triangles through clusterOf. The source needs one normal and one uv per position
 * and indices in range, as Mesh::IsValid checks.
 */
#include "engine/render/MeshClustering.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

std::shared_ptr<Mesh> MakeClusteredMesh(const Mesh& mesh, int cellsPerAxis) {
  const int cells = std::max(cellsPerAxis, 1);
  const Vec3 low = mesh.BoundsMin();
  // A flat mesh has no extent along one axis; the small floor keeps the division below from being
  // by zero.
  const Vec3 size = glm::max(mesh.BoundsMax() - low, Vec3(1e-6f));
  const std::vector<Vec3>& positions = mesh.Positions();
  const std::vector<Vec3>& normals = mesh.Normals();

  // Each vertex's cluster, numbered in the order the cells are first met.
  std::unordered_map<std::uint32_t, std::uint32_t> clusterOfCell;
  std::vector<std::uint32_t> clusterOf(positions.size());
  std::vector<Vec3> sums;
  std::vector<Vec3> normalSums;
  std::vector<Vec2> uvs;
  std::vector<int> members;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // The upper limit puts vertices on the far face into the last cell: with 4 cells such a vertex
    // scales to 4.0, is held at 3.5 and lands in cell 3.
    const Vec3 at = glm::clamp((positions[i] - low) / size * static_cast<float>(cells), Vec3(0.0f),
                               Vec3(static_cast<float>(cells) - 0.5f));
    // Packs the three cell coordinates into one key: with 4 cells per axis, (1, 2, 3) gives (1 * 4
    // + 2) * 4 + 3 = 27.
    const auto cell = static_cast<std::uint32_t>((static_cast<int>(at.x) * cells + static_cast<int>(at.y)) * cells +
                                                 static_cast<int>(at.z));
    // emplace leaves a known cell's number alone; a new cell gets the next free one, so the four
    // lists below must grow together.
    const auto [found, added] = clusterOfCell.emplace(cell, static_cast<std::uint32_t>(sums.size()));
    if (added) {
      sums.emplace_back(0.0f);
      normalSums.emplace_back(0.0f);
      uvs.push_back(mesh.Uvs()[i]);
      members.push_back(0);
    }
    const std::uint32_t cluster = found->second;
    clusterOf[i] = cluster;
    sums[cluster] += positions[i];
    normalSums[cluster] += normals[i];
    ++members[cluster];
  }

  std::vector<Vec3> merged(sums.size());
  std::vector<Vec3> mergedNormals(sums.size());
  for (std::size_t c = 0; c < sums.size(); ++c) {
    // A cluster is created by its first vertex, so the divisor is at least 1.
    merged[c] = sums[c] / static_cast<float>(members[c]);
    const float length = glm::length(normalSums[c]);
    mergedNormals[c] = length > 1e-6f ? normalSums[c] / length : Vec3(0.0f, 1.0f, 0.0f);
  }
  std::vector<std::uint32_t> indices;
  const std::vector<std::uint32_t>& source = mesh.Indices();
  for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
    const std::uint32_t a = clusterOf[source[i]], b = clusterOf[source[i + 1]], c = clusterOf[source[i + 2]];
    // Two corners in one cluster leave a line or a point. Surviving triangles keep their corner
    // order and so their winding.
    if (a == b || b == c || a == c) continue;
    indices.insert(indices.end(), {a, b, c});
  }
  auto coarse = std::make_shared<Mesh>(mesh.name + " (coarse)");
  coarse->SetGeometry(std::move(merged), std::move(mergedNormals), std::move(uvs), std::move(indices));
  return coarse;
}

}  // namespace engine
