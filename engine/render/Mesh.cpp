/*
 * Owns triangle geometry as parallel vertex arrays plus an index list, and derives normals and
 * bounds from them. SetGeometry checks its input in full before storing any of it; Append and
 * RecalculateNormals work on what is already there. Every change moves version_ on, which is also
 * what makes the cached bounds stale.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// See Mesh.h for why the operands are in this order (left-handed space, CCW front faces).
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) { return glm::cross(c - a, b - a); }

}  // namespace

bool Mesh::SetGeometry(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                       std::vector<std::uint32_t> indices) {
  const std::size_t count = positions.size();
  if ((!normals.empty() && normals.size() != count) || (!uvs.empty() && uvs.size() != count)) {
    Log::Warning("mesh '" + name + "': normals and uvs must match the " + std::to_string(count) +
                 " positions; geometry not changed");
    return false;
  }
  if (indices.size() % 3 != 0) {
    Log::Warning("mesh '" + name + "': the index count is not a multiple of 3; geometry not changed");
    return false;
  }
  for (std::uint32_t index : indices) {
    if (index >= count) {
      Log::Warning("mesh '" + name + "': index " + std::to_string(index) +
                   " is out of range; geometry not changed");
      return false;
    }
  }
  // From here on nothing can be refused, so a false return always means the old geometry is whole.
  positions_ = std::move(positions);
  uvs_ = uvs.empty() ? std::vector<Vec2>(count, Vec2(0.0f)) : std::move(uvs);
  indices_ = std::move(indices);
  if (normals.empty()) {
    // Needs positions_ and indices_ already in place. It moves version_ on as well, so this path
    // raises it by two; readers should test for a difference, not a step of one.
    RecalculateNormals();
  } else {
    normals_ = std::move(normals);
  }
  ++version_;
  return true;
}

void Mesh::Append(const Mesh& other, Vec3 offset) {
  // Taken before any vertex is added, since it shifts the other mesh's indices past ours: with 4
  // vertices here, its index 2 becomes 6.
  const auto base = static_cast<std::uint32_t>(positions_.size());
  for (Vec3 p : other.positions_) positions_.push_back(p + offset);
  normals_.insert(normals_.end(), other.normals_.begin(), other.normals_.end());
  uvs_.insert(uvs_.end(), other.uvs_.begin(), other.uvs_.end());
  for (std::uint32_t index : other.indices_) indices_.push_back(base + index);
  ++version_;
}

void Mesh::RecalculateNormals() {
  normals_.assign(positions_.size(), Vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    // Left at its raw length, which is twice the triangle's area, so larger faces pull harder on
    // the shared vertex normals.
    const Vec3 n = FaceNormal(positions_[indices_[i]], positions_[indices_[i + 1]], positions_[indices_[i + 2]]);
    for (std::size_t k = 0; k < 3; ++k) normals_[indices_[i + k]] += n;
  }
  for (Vec3& n : normals_) {
    const float length = glm::length(n);
    // A vertex used by no triangle, or whose face normals cancel out, has no direction to
    // normalise; it gets straight up instead of a division by zero.
    n = length > 1e-12f ? n / length : Vec3(0.0f, 1.0f, 0.0f);
  }
  ++version_;
}

// An empty mesh passes, as there is no count to disagree and no index to fail.
bool Mesh::IsValid() const {
  if (normals_.size() != positions_.size() || uvs_.size() != positions_.size()) return false;
  if (indices_.size() % 3 != 0) return false;
  return std::all_of(indices_.begin(), indices_.end(),
                     [this](std::uint32_t i) { return i < positions_.size(); });
}

const Mesh::Bounds& Mesh::CurrentBounds() const {
  // version_ starts at 1 and the cached version at 0, so the first call always computes.
  if (bounds_.version == version_) return bounds_;
  Vec3 lo(0.0f), hi(0.0f);
  if (!positions_.empty()) {
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    lo = hi = positions_.front();
    for (Vec3 p : positions_) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  // The radius is half the box's diagonal: a 2 by 2 by 1 box has a diagonal of 3 and a radius of
  // 1.5.
  bounds_ = Bounds{lo, hi, (lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f, version_};
  return bounds_;
}

Vec3 Mesh::BoundsMin() const { return CurrentBounds().min; }
Vec3 Mesh::BoundsMax() const { return CurrentBounds().max; }
Vec3 Mesh::BoundsCentre() const { return CurrentBounds().centre; }
float Mesh::BoundsRadius() const { return CurrentBounds().radius; }

}  // namespace engine
