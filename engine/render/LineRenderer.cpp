/*
 * Keeps a polyline's points, hands them out in world space, and keeps the component in its scene's
 * RenderRegistry between OnEnable and OnDisable. Each accepted edit moves version_ on, even when
 * it stores equal values, while a refused one leaves it alone. The version follows the points
 * only: moving the object does not change it.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) {
    Log::Warning("line renderer '" + gameObject().name + "': point count " + std::to_string(count) +
                 " is negative; using 0");
    count = 0;
  }
  positions_.resize(static_cast<std::size_t>(count), Vec3(0.0f));
  ++version_;
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  // The sign is tested before the cast to size_t below, where a negative index would turn into a
  // huge one. With 3 points, 0 to 2 pass and 3 is refused.
  if (index < 0 || index >= PositionCount()) {
    Log::Warning("line renderer '" + gameObject().name + "': no point " + std::to_string(index) + " of " +
                 std::to_string(PositionCount()));
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
  ++version_;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) {
    Log::Warning("line renderer '" + gameObject().name + "': no point " + std::to_string(index) + " of " +
                 std::to_string(PositionCount()));
    return Vec3(0.0f);
  }
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vec3> positions) {
  positions_.assign(positions.begin(), positions.end());
  ++version_;
}

void LineRenderer::AddPosition(Vec3 position) {
  positions_.push_back(position);
  ++version_;
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  std::vector<Vec3> world;
  WorldPositions(world);
  return world;
}

void LineRenderer::WorldPositions(std::vector<Vec3>& out) const {
  out.assign(positions_.begin(), positions_.end());
  if (useWorldSpace) return;
  const Mat4 toWorld = transform().LocalToWorldMatrix();
  // A w of 1 lets the matrix's translation apply; with 0 the points would only turn and scale. For
  // an unrotated, unscaled object at (5, 0, 0), local point (1, 0, 0) becomes (6, 0, 0).
  for (Vec3& p : out) p = Vec3(toWorld * Vec4(p, 1.0f));
}

void LineRenderer::OnEnable() { RenderRegistry::Of(scene()).Add(*this); }

void LineRenderer::OnDisable() {
  // FindIn can give null, in which case there is no list to leave.
  if (RenderRegistry* registry = RenderRegistry::FindIn(scene())) registry->Remove(*this);
}

}  // namespace engine
