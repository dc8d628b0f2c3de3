#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"
#include "engine/math/Rgba.h"

// Renderer: for every LineRenderer in RenderRegistry::LineRenderers() with at least two points,
// draw WorldPositions() as a flat ribbon `width` world units wide, its corners rounded over
// `rounding`, unlit `color` (blend when its alpha is below 1), its long edges faded over a
// pixel. The ribbon turns to face the camera along each segment; `loop` closes it.
// Rebuild the ribbon when Version() changes or the object moved (local-space lines).

namespace engine {

/// A polyline: the drawn route, trails. Points are in world space (`useWorldSpace`) or in this
/// object's local space, in which case they move with the object.
class LineRenderer final : public Component {
 public:
  // Authored
  bool useWorldSpace = true;
  /// Ribbon width in world units.
  float width = 0.1f;
  Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
  /// Join the last point back to the first.
  bool loop = false;
  /// World units of the line's length over which the drawn ribbon rounds its corners (the
  /// points themselves stay as set); 0 draws it through the points as they are.
  float rounding = 0.0f;

  /// Number of points.
  int PositionCount() const { return static_cast<int>(positions_.size()); }
  /// Grows (new points at the origin) or shrinks (the last points dropped) to `count` points;
  /// a negative count is taken as 0 with a warning.
  void SetPositionCount(int count);
  /// Sets point `index` (in the line's space); an index out of range is ignored with a warning.
  void SetPosition(int index, Vec3 position);
  /// Point `index` in the line's space; the origin (with a warning) when out of range.
  Vec3 GetPosition(int index) const;
  /// Replaces all points, count included.
  void SetPositions(std::span<const Vec3> positions);
  /// The points in the line's space; the reference lasts until the next change.
  const std::vector<Vec3>& GetPositions() const { return positions_; }
  /// Appends one point (grow the count by one, set the last).
  void AddPosition(Vec3 position);
  /// The points in world space (local ones through the object's transform), for the renderer.
  std::vector<Vec3> WorldPositions() const;
  /// The same written over `out`, whose capacity is kept: what a renderer calls every frame.
  void WorldPositions(std::vector<Vec3>& out) const;
  /// Bumped by every change of the points.
  std::uint64_t Version() const { return version_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  RenderSlot renderSlot_;
  std::vector<Vec3> positions_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
