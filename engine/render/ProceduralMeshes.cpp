/*
 * Builds simple shapes in code and returns each as a newly allocated Mesh. Sizes and counts pass
 * through SaneLength and SaneCount before they reach the geometry, since the loops divide by the
 * counts. A local Builder then collects vertices and triangles, and its Finish hands them to
 * Mesh::SetGeometry. Round shapes are described as a profile, partly filled by AppendArc, which
 * Revolve turns about the y axis; box, quad and plane place their corners directly.
 * MakePlaneMeshAround instead joins finished planes with Mesh::Append. Nothing is kept between
 * calls.
 */
#include "engine/render/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The isfinite test is needed beside the comparison because positive infinity would pass `value >
// 0`; NaN fails both.
float SaneLength(float value, float fallback, const char* what) {
  if (std::isfinite(value) && value > 0.0f) return value;
  Log::Warning(std::string("procedural mesh: ") + what + " must be positive; using " + std::to_string(fallback));
  return fallback;
}

// Only the lower end is checked. Minimums of 1 or more also keep the divisions by these counts in
// Revolve, Disc, AppendArc and MakePlaneMesh away from zero.
int SaneCount(int value, int minimum, const char* what) {
  if (value >= minimum) return value;
  Log::Warning(std::string("procedural mesh: ") + what + " must be at least " + std::to_string(minimum));
  return minimum;
}

/// Geometry being built; triangles are wound to face the way their vertex normals point.
struct Builder {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;

  // Pushes to all three lists together, so one index serves position, normal and uv. `n` may have
  // any length except zero, which has no direction to normalise.
  std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    positions.push_back(p);
    normals.push_back(glm::normalize(n));
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
  }

  // Winding by construction would need a proof per shape; deriving it from the intended normals
  // keeps every shape right. Zero-area triangles (at the poles) are left out.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The same cross product as the front-face rule in Mesh.h. Its length is twice the triangle's
    // area, so the cut-off below is an absolute size and does not scale with the shape.
    const Vec3 face = glm::cross(positions[c] - positions[a], positions[b] - positions[a]);
    if (glm::length(face) < 1e-10f) return;
    const Vec3 intended = normals[a] + normals[b] + normals[c];
    // A negative dot product means the given order faces away from the vertex normals; swapping b
    // and c turns the triangle round without moving it.
    if (glm::dot(face, intended) >= 0.0f) {
      indices.insert(indices.end(), {a, b, c});
    } else {
      indices.insert(indices.end(), {a, c, b});
    }
  }

  // The corners must follow the outline, in either direction, because the split runs along a-c.
  // The halves are tested separately: where a and b coincide, as on a sphere's top row, the first
  // is dropped and the second still closes the surface.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // Moves the lists out, so this must be the last use of the builder.
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetGeometry(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
    return mesh;
  }
};

/// One point of a profile turned around the y axis: distance from the axis, height, the normal in
/// the (outward, up) plane and the v coordinate.
struct ProfilePoint {
  float radius;
  float y;
  Vec2 normal;
  float v;
};

void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
  // Lets the surface be added to a builder that already holds vertices: the indices below count
  // from here, not from zero.
  const auto first = static_cast<std::uint32_t>(b.positions.size());
  const int columns = segments + 1;  // the seam is doubled so u runs 0..1
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float phi = u * 2.0f * kPi;
      const float c = std::cos(phi), sn = std::sin(phi);
      b.Vertex(Vec3(p.radius * c, p.y, p.radius * sn), Vec3(p.normal.x * c, p.normal.y, p.normal.x * sn),
               Vec2(u, p.v));
    }
  }
  // Written as k + 1 < size because size() - 1 would wrap round to a huge value for an empty
  // profile.
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    for (int s = 0; s < segments; ++s) {
      const auto at = [&](std::size_t row, int column) {
        // Vertices lie row by row, one row per profile point. With 3 segments a row has 4 columns,
        // so row 1, column 2 is first + 6.
        return first + static_cast<std::uint32_t>(row * columns + column);
      };
      b.Quad(at(k, s), at(k, s + 1), at(k + 1, s + 1), at(k + 1, s));
    }
  }
}

// `facing` is +1 for up or -1 for down. The rim gets its own vertices with this flat normal, so a
// cap meets a cylinder's side at a hard edge.
void Disc(Builder& b, float radius, float y, float facing, int segments) {
  const Vec3 normal(0.0f, facing, 0.0f);
  const std::uint32_t centre = b.Vertex(Vec3(0.0f, y, 0.0f), normal, Vec2(0.5f));
  const auto first = static_cast<std::uint32_t>(b.positions.size());
  for (int s = 0; s <= segments; ++s) {
    const float phi = static_cast<float>(s) / segments * 2.0f * kPi;
    const float c = std::cos(phi), sn = std::sin(phi);
    b.Vertex(Vec3(radius * c, y, radius * sn), normal, Vec2(0.5f + 0.5f * c, 0.5f + 0.5f * sn));
  }
  // The rim's last vertex repeats its first, so s + 1 needs no wrap. The order given here faces
  // up; for a downward disc Triangle reverses it.
  for (int s = 0; s < segments; ++s) b.Triangle(centre, first + s, first + s + 1);
}

/// A cap of a sphere of `radius` centred at height `centreY`, from polar angle `from` to `to`
/// (0 top, pi bottom), in `rings` steps, with v running from vFrom to vTo.
void AppendArc(std::vector<ProfilePoint>& profile, float radius, float centreY, float from, float to,
               int rings, float vFrom, float vTo) {
  // Both ends are included, giving rings + 1 points. Angle 0 yields radius 0 at the top with
  // normal (0, 1); pi / 2 yields the full radius at centreY with normal (1, 0).
  for (int k = 0; k <= rings; ++k) {
    const float t = static_cast<float>(k) / rings;
    const float angle = from + (to - from) * t;
    const float s = std::sin(angle), c = std::cos(angle);
    profile.push_back({radius * s, centreY + radius * c, Vec2(s, c), vFrom + (vTo - vFrom) * t});
  }
}

}  // namespace

std::shared_ptr<Mesh> MakeBoxMesh(Vec3 size) {
  const Vec3 half(SaneLength(size.x, 1.0f, "box width") * 0.5f, SaneLength(size.y, 1.0f, "box height") * 0.5f,
                  SaneLength(size.z, 1.0f, "box depth") * 0.5f);
  Builder b;
  // Each face: its normal and two axes spanning it (u, v), so the uvs run 0..1 across it.
  const struct {
    Vec3 normal, u, v;
  } faces[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  // Corners are not shared between faces, since each needs its own normal for flat shading.
  for (const auto& f : faces) {
    std::uint32_t corner[4];
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      // Maps uv 0..1 to -1..1 along the two axes. On the +x face, uv (1, 0) gives (1, -1, 1),
      // which a unit box scales to (0.5, -0.5, 0.5).
      const Vec3 p = (f.normal + f.u * (uv[i].x * 2.0f - 1.0f) + f.v * (uv[i].y * 2.0f - 1.0f)) * half;
      corner[i] = b.Vertex(p, f.normal, uv[i]);
    }
    b.Quad(corner[0], corner[1], corner[2], corner[3]);
  }
  return b.Finish("Box");
}

std::shared_ptr<Mesh> MakeSphereMesh(float radius, int segments, int rings) {
  radius = SaneLength(radius, 0.5f, "sphere radius");
  segments = SaneCount(segments, 3, "sphere segments");
  rings = SaneCount(rings, 2, "sphere rings");
  std::vector<ProfilePoint> profile;
  AppendArc(profile, radius, 0.0f, 0.0f, kPi, rings, 1.0f, 0.0f);
  Builder b;
  Revolve(b, profile, segments);
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MakeCapsuleMesh(float radius, float height, int segments, int capRings) {
  radius = SaneLength(radius, 0.5f, "capsule radius");
  // The radius must be settled first, as the fallback height is derived from it.
  height = SaneLength(height, 2.0f * radius, "capsule height");
  if (height < 2.0f * radius) {
    Log::Warning("procedural mesh: capsule height is below twice its radius; using twice the radius");
    height = 2.0f * radius;
  }
  segments = SaneCount(segments, 3, "capsule segments");
  capRings = SaneCount(capRings, 1, "capsule cap rings");
  // With radius 0.5 and height 2, the cap centres lie at +0.5 and -0.5 and each cap takes 0.25 of
  // v.
  const float centre = height * 0.5f - radius;  // height of each cap's centre above or below 0
  const float capShare = radius / height;        // v taken by each cap
  std::vector<ProfilePoint> profile;
  AppendArc(profile, radius, centre, 0.0f, kPi * 0.5f, capRings, 1.0f, 1.0f - capShare);
  // No step adds the straight side: Revolve joins the upper arc's last point to this arc's first,
  // here from v 0.75 to 0.25. When the height is exactly twice the radius the two points coincide
  // and Triangle drops that empty band.
  AppendArc(profile, radius, -centre, kPi * 0.5f, kPi, capRings, capShare, 0.0f);
  Builder b;
  Revolve(b, profile, segments);
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> MakeCylinderMesh(float radius, float height, int segments) {
  radius = SaneLength(radius, 0.5f, "cylinder radius");
  height = SaneLength(height, 1.0f, "cylinder height");
  segments = SaneCount(segments, 3, "cylinder segments");
  const float top = height * 0.5f;
  Builder b;
  // Both profile normals point straight outward, which shades the side as round; the caps come
  // from Disc.
  Revolve(b, {{radius, top, Vec2(1, 0), 1.0f}, {radius, -top, Vec2(1, 0), 0.0f}}, segments);
  Disc(b, radius, top, 1.0f, segments);
  Disc(b, radius, -top, -1.0f, segments);
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MakeQuadMesh(Vec2 size) {
  const Vec2 half(SaneLength(size.x, 1.0f, "quad width") * 0.5f, SaneLength(size.y, 1.0f, "quad height") * 0.5f);
  Builder b;
  const Vec3 normal(0.0f, 0.0f, -1.0f);
  const std::uint32_t a = b.Vertex(Vec3(-half.x, -half.y, 0), normal, Vec2(0, 0));
  const std::uint32_t c1 = b.Vertex(Vec3(half.x, -half.y, 0), normal, Vec2(1, 0));
  const std::uint32_t c2 = b.Vertex(Vec3(half.x, half.y, 0), normal, Vec2(1, 1));
  const std::uint32_t c3 = b.Vertex(Vec3(-half.x, half.y, 0), normal, Vec2(0, 1));
  b.Quad(a, c1, c2, c3);
  return b.Finish("Quad");
}

std::shared_ptr<Mesh> MakePlaneMesh(Vec2 size, int subdivisions) {
  const Vec2 extent(SaneLength(size.x, 1.0f, "plane width"), SaneLength(size.y, 1.0f, "plane depth"));
  const int cells = SaneCount(subdivisions, 1, "plane subdivisions");
  Builder b;
  const Vec3 up(0.0f, 1.0f, 0.0f);
  for (int j = 0; j <= cells; ++j) {
    for (int i = 0; i <= cells; ++i) {
      const Vec2 uv(static_cast<float>(i) / cells, static_cast<float>(j) / cells);
      // The position is derived from uv, so uv 0 and 1 land exactly on the edges and the plane
      // stays centred.
      b.Vertex(Vec3((uv.x - 0.5f) * extent.x, 0.0f, (uv.y - 0.5f) * extent.y), up, uv);
    }
  }
  const auto at = [cells](int i, int j) { return static_cast<std::uint32_t>(j * (cells + 1) + i); };
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
  }
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> MakePlaneMeshAround(Vec2 size, Vec4 hole) {
  const float x0 = -size.x / 2.0f, x1 = size.x / 2.0f, z0 = -size.y / 2.0f, z1 = size.y / 2.0f;
  // Clamping makes a hole that lies wholly outside collapse to zero width or depth, which the test
  // below turns into the whole plane.
  const float hx0 = std::clamp(hole.x, x0, x1), hx1 = std::clamp(hole.z, x0, x1);
  const float hz0 = std::clamp(hole.y, z0, z1), hz1 = std::clamp(hole.w, z0, z1);
  if (hx1 <= hx0 || hz1 <= hz0) return MakePlaneMesh(size);
  auto mesh = std::make_shared<Mesh>("PlaneAround");
  const auto add = [&](float ax, float bx, float az, float bz) {
    // A hole touching an edge leaves an empty strip there. Passing it on would make SaneLength
    // replace the zero with 1 and add a stray rectangle. A hole covering the whole plane skips all
    // four and leaves the mesh empty.
    if (bx - ax <= 0.0f || bz - az <= 0.0f) return;
    mesh->Append(*MakePlaneMesh({bx - ax, bz - az}), {(ax + bx) / 2.0f, 0.0f, (az + bz) / 2.0f});
  };
  // The side strips take the full depth and the other two only the hole's width, so they meet
  // without overlapping. For size (10, 10) and hole (-2, -1, 2, 1) they are two of 3 x 10 centred
  // at x = -3.5 and 3.5, and two of 4 x 4 centred at z = -3 and 3.
  add(x0, hx0, z0, z1);    // left of the hole
  add(hx1, x1, z0, z1);    // right of it
  add(hx0, hx1, z0, hz0);  // before it
  add(hx0, hx1, hz1, z1);  // beyond it
  return mesh;
}

}  // namespace engine
