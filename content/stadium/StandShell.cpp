#include "content/stadium/StandShell.h"

#include <cstdint>
#include <vector>

namespace content {

namespace {

/// Flat quads gathered into one mesh.
class QuadList {
 public:
  /// Adds the quad through `a`, `b`, `c`, `d` (in order round its edge) facing `normal`.
  void Add(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Vec3 normal) {
    // A front face winds so that cross(c - a, b - a) points along its normal (see Mesh.h).
    if (glm::dot(glm::cross(c - a, b - a), normal) < 0.0f) std::swap(b, d);
    const auto base = static_cast<std::uint32_t>(positions_.size());
    for (const engine::Vec3& p : {a, b, c, d}) {
      positions_.push_back(p);
      normals_.push_back(normal);
      uvs_.emplace_back(0.0f);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  }
  /// The faces of the box `lo`..`hi` that `faces` names: bit 0 -x, 1 +x, 2 -y, 3 +y, 4 -z, 5 +z.
  void Box(engine::Vec3 lo, engine::Vec3 hi, int faces) {
    for (int axis = 0; axis < 3; ++axis) {
      for (int side = 0; side < 2; ++side) {
        if (!(faces & (1 << (axis * 2 + side)))) continue;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        engine::Vec3 corner[4];
        for (int k = 0; k < 4; ++k) {
          corner[k][axis] = side ? hi[axis] : lo[axis];
          corner[k][u] = (k == 1 || k == 2) ? hi[u] : lo[u];
          corner[k][v] = (k >= 2) ? hi[v] : lo[v];
        }
        engine::Vec3 normal(0.0f);
        normal[axis] = side ? 1.0f : -1.0f;
        Add(corner[0], corner[1], corner[2], corner[3], normal);
      }
    }
  }
  std::shared_ptr<engine::Mesh> Make(const char* name) {
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->SetGeometry(std::move(positions_), std::move(normals_), std::move(uvs_), std::move(indices_));
    return mesh;
  }

 private:
  std::vector<engine::Vec3> positions_;
  std::vector<engine::Vec3> normals_;
  std::vector<engine::Vec2> uvs_;
  std::vector<std::uint32_t> indices_;
};

constexpr int kFront = 1, kBack = 2, kTop = 8, kEnds = 16 | 32;  // faces of QuadList::Box

}  // namespace

StandShell MakeStandShell(const StandShellShape& s) {
  const float z0 = -s.length / 2.0f, z1 = s.length / 2.0f;
  const float foot = -s.baseDrop;
  QuadList concrete, seats, boards;
  boards.Box({s.frontX - s.boardDepth, foot, z0}, {s.frontX, s.boardHeight, z1}, kFront | kBack | kTop | kEnds);
  float below = s.boardHeight;  // what hides the foot of the next riser
  for (int row = 0; row < s.rows; ++row) {
    const float x0 = s.frontX + s.rowDepth * static_cast<float>(row);
    const float x1 = x0 + s.rowDepth;
    const float top = s.rowRise * static_cast<float>(row + 1);
    const float seatX = x0 + s.rowDepth / 2.0f;
    const float seatFront = seatX - s.seatStripDepth / 2.0f, seatBack = seatX + s.seatStripDepth / 2.0f;
    concrete.Box({x0, foot, z0}, {x1, top, z1}, kEnds);
    // The step's top before and behind its seats: none of it lies under the seat strip.
    const engine::Vec3 up(0.0f, 1.0f, 0.0f);
    concrete.Add({x0, top, z0}, {seatFront, top, z0}, {seatFront, top, z1}, {x0, top, z1}, up);
    concrete.Add({seatBack, top, z0}, {x1, top, z0}, {x1, top, z1}, {seatBack, top, z1}, up);
    if (top > below) {  // the riser, where the step in front leaves it showing
      concrete.Add({x0, below, z0}, {x0, below, z1}, {x0, top, z1}, {x0, top, z0}, {-1.0f, 0.0f, 0.0f});
    }
    below = top;
    seats.Box({seatFront, top, z0}, {seatBack, top + s.seatStripHeight, z1}, kFront | kBack | kTop);
  }
  const float back = s.frontX + s.rowDepth * static_cast<float>(s.rows);
  const float wallTop = s.rowRise * static_cast<float>(s.rows) + s.backWallAboveTop;
  concrete.Box({back, foot, z0}, {back + s.backWallDepth, wallTop, z1}, kBack | kTop | kEnds);
  concrete.Add({back, below, z0}, {back, below, z1}, {back, wallTop, z1}, {back, wallTop, z0}, {-1.0f, 0.0f, 0.0f});
  return StandShell{concrete.Make("StandConcrete"), seats.Make("StandSeats"), boards.Make("StandBoards")};
}

}  // namespace content
