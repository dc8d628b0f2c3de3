#pragma once
#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

/// A coarse copy of `mesh` for drawing it small: its bounds are cut into `cellsPerAxis` cells
/// along each axis (at least 1), the vertices in one cell become one vertex at their mean
/// position with their mean normal (and the first one's uv), and the triangles that lose a
/// corner that way are dropped. A limb of a few dozen triangles keeps about a dozen and its
/// outline; a shape whose every triangle falls within one cell keeps none. Made once per mesh by
/// whoever asks (the renderer, for meshes a few pixels across); the result is a new mesh.
std::shared_ptr<Mesh> MakeClusteredMesh(const Mesh& mesh, int cellsPerAxis);

}  // namespace engine
