#pragma once
#include <memory>

#include "engine/math/Vec.h"
#include "engine/render/Mesh.h"

// The shapes the content builds everything from (no model files). All are centred on the object's
// origin unless said otherwise, with unit normals, uvs in 0..1 and the winding of Mesh.h.
// Bad sizes (zero, negative, NaN) are replaced by the default size and too few segments by the
// fewest that make the shape, each with a warning, so a typo in the tuning file never crashes.

namespace engine {

/// An axis-aligned box of `size` (world units), flat-shaded: 24 vertices, 12 triangles.
std::shared_ptr<Mesh> MakeBoxMesh(Vec3 size = Vec3(1.0f));
/// A UV sphere of `radius`, `segments` around y (at least 3) and `rings` from pole to pole (at
/// least 2), smooth-shaded.
std::shared_ptr<Mesh> MakeSphereMesh(float radius = 0.5f, int segments = 24, int rings = 12);
/// A capsule along y: total `height` from tip to tip (at least 2 radius), hemispherical caps.
std::shared_ptr<Mesh> MakeCapsuleMesh(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                      int capRings = 6);
/// A cylinder along y of `height`, from -height/2 to +height/2, smooth sides and flat caps.
std::shared_ptr<Mesh> MakeCylinderMesh(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// A quad in the XY plane of `size`, facing -z (toward a camera looking along +z); uv (0, 0) at
/// its bottom-left (-x, -y) corner.
std::shared_ptr<Mesh> MakeQuadMesh(Vec2 size = Vec2(1.0f));
/// A plane in the XZ plane of `size` (x by z), facing +y, split into `subdivisions` cells per side
/// (at least 1); uv (0, 0) at its (-x, -z) corner, u along +x, v along +z.
std::shared_ptr<Mesh> MakePlaneMesh(Vec2 size = Vec2(1.0f), int subdivisions = 1);
/// The plane of `size` (x by z, centred, facing +y) less the rectangle `hole` (min x, min z, max x,
/// max z, in the plane's own space, clipped to it): up to four rectangles round it, for a ground
/// that another lies over in the middle. With no hole inside, the whole plane.
std::shared_ptr<Mesh> MakePlaneMeshAround(Vec2 size, Vec4 hole);

}  // namespace engine
