#pragma once
#include <memory>
#include <span>

#include "engine/math/Vec.h"
#include "engine/render/Mesh.h"

namespace content {

/// One cross-section of a lofted shape: an ellipse at height `y`, `radiusX` across and `radiusZ`
/// deep, its centre moved forward by `offsetZ`. A ring with both radii 0 is a single point (a
/// closed end).
struct LoftRing {
  float y = 0.0f;
  float radiusX = 0.0f;
  float radiusZ = 0.0f;
  float offsetZ = 0.0f;
};

/// A smooth body through `rings` (bottom to top, at least two) with `segments` around each
/// (at least 3): how the figures' torsos, limbs, helmets and pads are shaped. Ends that are not
/// single points are left open, so close them with a point ring when the end can be seen.
std::shared_ptr<engine::Mesh> MakeLoftMesh(std::span<const LoftRing> rings, int segments);

/// `mesh` with every vertex and normal turned by `rotation` (to lay a lofted shape along
/// another axis).
void RotateMesh(engine::Mesh& mesh, engine::Quat rotation);

}  // namespace content
