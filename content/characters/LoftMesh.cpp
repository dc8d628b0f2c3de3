#include "content/characters/LoftMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/platform/Log.h"

namespace content {

namespace {

bool IsPoint(const LoftRing& ring) { return ring.radiusX <= 0.0f && ring.radiusZ <= 0.0f; }

}  // namespace

std::shared_ptr<engine::Mesh> MakeLoftMesh(std::span<const LoftRing> rings, int segments) {
  auto mesh = std::make_shared<engine::Mesh>("Loft");
  if (rings.size() < 2) {
    engine::Log::Warning("a lofted shape needs at least two rings");
    return mesh;
  }
  segments = std::max(segments, 3);
  std::vector<engine::Vec3> positions;
  std::vector<engine::Vec2> uvs;
  std::vector<std::uint32_t> indices;
  // Per ring, the index of its first vertex; a point ring has one vertex, the others one per
  // segment. The seam shares its vertices so the shading stays smooth all round; u runs from 0
  // at the front (+z) round through +x.
  std::vector<std::uint32_t> first;
  const float v0 = rings.front().y;
  const float vSpan = std::max(rings.back().y - v0, 1e-6f);
  for (const LoftRing& ring : rings) {
    first.push_back(static_cast<std::uint32_t>(positions.size()));
    const float v = (ring.y - v0) / vSpan;
    if (IsPoint(ring)) {
      positions.emplace_back(0.0f, ring.y, ring.offsetZ);
      uvs.emplace_back(0.5f, v);
      continue;
    }
    for (int s = 0; s < segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float angle = u * 6.28318530718f;
      positions.emplace_back(std::sin(angle) * ring.radiusX, ring.y, std::cos(angle) * ring.radiusZ + ring.offsetZ);
      uvs.emplace_back(u, v);
    }
  }
  // Front faces wind counter-clockwise seen from outside (normal = cross(c - a, b - a)).
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    const bool lowPoint = IsPoint(rings[r]);
    const bool highPoint = IsPoint(rings[r + 1]);
    if (lowPoint && highPoint) continue;
    const auto count = static_cast<std::uint32_t>(segments);
    for (std::uint32_t s = 0; s < count; ++s) {
      const std::uint32_t next = (s + 1) % count;
      const std::uint32_t a = first[r] + (lowPoint ? 0 : s), b = first[r] + (lowPoint ? 0 : next);
      const std::uint32_t c = first[r + 1] + (highPoint ? 0 : s), d = first[r + 1] + (highPoint ? 0 : next);
      if (!lowPoint) indices.insert(indices.end(), {a, c, b});
      if (!highPoint) indices.insert(indices.end(), {b, c, d});
    }
  }
  mesh->SetGeometry(std::move(positions), {}, std::move(uvs), std::move(indices));
  return mesh;
}

void RotateMesh(engine::Mesh& mesh, engine::Quat rotation) {
  std::vector<engine::Vec3> positions = mesh.Positions();
  std::vector<engine::Vec3> normals = mesh.Normals();
  for (engine::Vec3& p : positions) p = engine::Rotate(rotation, p);
  for (engine::Vec3& n : normals) n = engine::Rotate(rotation, n);
  mesh.SetGeometry(std::move(positions), std::move(normals), mesh.Uvs(), mesh.Indices());
}

}  // namespace content
