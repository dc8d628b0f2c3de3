#pragma once
#include <optional>

#include "engine/path/BezierPath.h"
#include "engine/path/VertexPath.h"

namespace engine {

/// Keeps the current Bezier path and its sampled vertex path for whatever moves along it. A
/// plain member of the component that owns the route; it holds no references to scene objects.
class PathHolder {
 public:
  // Authored
  /// World units between the vertices of the sampled path; used by the next SetPath.
  float vertexSpacing = 0.1f;

  /// Replaces the held path with `path` and samples it with `vertexSpacing`.
  void SetPath(BezierPath path);
  /// Drops the held path.
  void Clear();
  /// True once a path was set (and not cleared).
  bool HasPath() const { return vertices_.has_value(); }
  /// The held Bezier path, or null before the first SetPath; valid until the next SetPath/Clear.
  const BezierPath* Bezier() const { return bezier_ ? &*bezier_ : nullptr; }
  /// The held sampled path, or null before the first SetPath; valid until the next SetPath/Clear.
  const VertexPath* Vertices() const { return vertices_ ? &*vertices_ : nullptr; }

 private:
  std::optional<BezierPath> bezier_;
  std::optional<VertexPath> vertices_;
};

}  // namespace engine
