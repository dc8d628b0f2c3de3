// The procedural shapes everything in the level is built from: consistent counts, unit normals,
// front faces wound toward their normals, and the size that was asked for.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Builds meshes through the shape factories and checks what comes back: vertex data, winding,
// bounds, covered area and the handling of bad input. Each table row holds a deferred factory call
// and the bounds its mesh must fill, and one parameterised test runs them all; separate tests pin
// facing, vertex sharing and corrected sizes. Tests that expect warnings swap the log sink for a
// counter and restore it before judging the count.
struct ShapeCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  Vec3 boundsMin;
  Vec3 boundsMax;
};

class ProceduralMeshTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ProceduralMeshTest, IsConsistentUnitNormalledWoundOutwardAndOfItsSize) {
  const ShapeCase& shape = GetParam();
  const std::shared_ptr<Mesh> mesh = shape.make();
  // Fatal checks come first: the rest dereferences the mesh, and the loops would pass without
  // checking anything if it were empty.
  ASSERT_TRUE(mesh && mesh->IsValid());
  ASSERT_GT(mesh->TriangleCount(), 0);
  EXPECT_EQ(mesh->Normals().size(), mesh->Positions().size());
  EXPECT_EQ(mesh->Uvs().size(), mesh->Positions().size());

  for (Vec3 n : mesh->Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  for (Vec2 uv : mesh->Uvs()) {
    EXPECT_TRUE(uv.x >= -1e-6f && uv.x <= 1.0f + 1e-6f && uv.y >= -1e-6f && uv.y <= 1.0f + 1e-6f);
  }

  // Front faces are counter-clockwise seen from their front: in our left-handed space the face
  // normal is cross(c - a, b - a), and it must agree with the vertex normals it was built for.
  const auto& p = mesh->Positions();
  const auto& n = mesh->Normals();
  const auto& idx = mesh->Indices();
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    // For a = (0, 0, 0), b = (0, 1, 0), c = (1, 0, 0) this is cross(+x, +y) = +z. A zero length
    // means the corners lie on one line, which must be ruled out before normalize divides by it.
    const Vec3 face = glm::cross(p[idx[i + 2]] - p[idx[i]], p[idx[i + 1]] - p[idx[i]]);
    ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
    const Vec3 vertexNormals = n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]];
    // The bound is loose, about 78 degrees, because smooth normals on a coarse round shape lean
    // away from the flat face. Reversed winding gives a negative value.
    ASSERT_GT(glm::dot(glm::normalize(face), glm::normalize(vertexNormals)), 0.2f) << "triangle " << i / 3;
  }

  const Vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], shape.boundsMin[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(hi[axis], shape.boundsMax[axis], 1e-4f) << "axis " << axis;
  }
}

// The round shapes use 16, 12 and 20 segments, all divisible by four, so evenly spaced vertices
// can reach both ends of x and z and fill the exact bounds. The last lambda makes test names, so
// each name must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ProceduralMeshTest,
    testing::Values(
        ShapeCase{"Box", [] { return MakeBoxMesh(Vec3(2.0f, 1.0f, 4.0f)); }, {-1.0f, -0.5f, -2.0f}, {1.0f, 0.5f, 2.0f}},
        ShapeCase{"Sphere", [] { return MakeSphereMesh(0.5f, 16, 8); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ShapeCase{"Capsule", [] { return MakeCapsuleMesh(0.3f, 1.8f, 12, 4); }, {-0.3f, -0.9f, -0.3f}, {0.3f, 0.9f, 0.3f}},
        ShapeCase{"Cylinder", [] { return MakeCylinderMesh(1.0f, 0.2f, 20); }, {-1.0f, -0.1f, -1.0f}, {1.0f, 0.1f, 1.0f}},
        ShapeCase{"Quad", [] { return MakeQuadMesh(Vec2(3.0f, 2.0f)); }, {-1.5f, -1.0f, 0.0f}, {1.5f, 1.0f, 0.0f}},
        ShapeCase{"Plane", [] { return MakePlaneMesh(Vec2(10.0f, 20.0f), 4); }, {-5.0f, 0.0f, -10.0f}, {5.0f, 0.0f, 10.0f}},
        ShapeCase{"PlaneAround", [] { return MakePlaneMeshAround(Vec2(10.0f, 20.0f), Vec4(-2.0f, -3.0f, 4.0f, 30.0f)); },
                  {-5.0f, 0.0f, -10.0f}, {5.0f, 0.0f, 10.0f}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(ProceduralMeshFacing, QuadFacesACameraLookingAlongZAndPlaneFacesUp) {
  const auto quad = MakeQuadMesh();
  for (Vec3 n : quad->Normals()) EXPECT_EQ(n, Vec3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(quad->Uvs()[0], Vec2(0.0f, 0.0f));
  EXPECT_EQ(quad->Positions()[0], Vec3(-0.5f, -0.5f, 0.0f)) << "uv (0, 0) sits at the bottom-left";

  const auto plane = MakePlaneMesh(Vec2(2.0f), 3);
  // Three cells a side give 4 x 4 shared grid points and 3 x 3 x 2 triangles.
  EXPECT_EQ(plane->VertexCount(), 16);
  EXPECT_EQ(plane->TriangleCount(), 18);
  for (Vec3 n : plane->Normals()) EXPECT_EQ(n, Vec3(0.0f, 1.0f, 0.0f));
}

// Adds up the triangle areas, which an overlap would raise and a gap would lower, and checks that
// no triangle is centred inside the hole.
TEST(ProceduralMeshFacing, APlaneAroundAHoleCoversAllOfItsAreaButTheHoleOnce) {
  struct Case {
    // Packed as min x, min z, max x, max z. The first case removes 6 x 8 = 48 from the 10 x 20
    // plane; the second is cut off at z = 10 and removes 6 x 13 = 78.
    Vec4 hole;
    float area;
  };
  // Inside, reaching past one edge (clipped to the plane), and wholly outside (the whole plane).
  const Case cases[] = {{{-2.0f, -3.0f, 4.0f, 5.0f}, 200.0f - 48.0f},
                        {{-2.0f, -3.0f, 4.0f, 30.0f}, 200.0f - 78.0f},
                        {{20.0f, 0.0f, 30.0f, 5.0f}, 200.0f}};
  for (const Case& c : cases) {
    const auto mesh = MakePlaneMeshAround(Vec2(10.0f, 20.0f), c.hole);
    const auto& p = mesh->Positions();
    const auto& idx = mesh->Indices();
    float area = 0.0f;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
      const Vec3 a = p[idx[t]], b = p[idx[t + 1]], cc = p[idx[t + 2]];
      area += glm::length(glm::cross(b - a, cc - a)) / 2.0f;
      const Vec3 centre = (a + b + cc) / 3.0f;
      EXPECT_FALSE(centre.x > c.hole.x && centre.x < c.hole.z && centre.z > c.hole.y && centre.z < c.hole.w)
          << "a triangle in the hole";
    }
    EXPECT_NEAR(area, c.area, 1e-3f);
  }
}

TEST(ProceduralMeshFacing, SphereNormalsPointAwayFromTheCentreAndBoxHasFlatFaces) {
  const auto sphere = MakeSphereMesh(2.0f, 12, 6);
  for (int i = 0; i < sphere->VertexCount(); ++i) {
    const Vec3 radial = sphere->Positions()[i] / 2.0f;
    EXPECT_GT(glm::dot(radial, sphere->Normals()[i]), 0.999f);
  }
  const auto box = MakeBoxMesh();
  // Each of the six faces has four corners of its own, since a vertex shared round an edge could
  // hold only one normal.
  EXPECT_EQ(box->VertexCount(), 24);
  EXPECT_EQ(box->TriangleCount(), 12);
}

TEST(ProceduralMeshInput, EachBadSizeIsReplacedWithOneWarningAndStillGivesAUsableMesh) {
  const struct {
    const char* story;
    std::function<std::shared_ptr<Mesh>()> make;
  } cases[] = {
      {"a NaN sphere radius", [] { return MakeSphereMesh(std::nanf("")); }},
      {"a sphere of one segment", [] { return MakeSphereMesh(0.5f, 1); }},
      {"a sphere without rings", [] { return MakeSphereMesh(0.5f, 8, 0); }},
      {"a negative capsule radius", [] { return MakeCapsuleMesh(-1.0f, 3.0f); }},
      {"a capsule shorter than its two caps", [] { return MakeCapsuleMesh(0.5f, 0.2f); }},
      {"a flat cylinder", [] { return MakeCylinderMesh(0.5f, 0.0f); }},
      {"an endless box", [] { return MakeBoxMesh(Vec3(INFINITY, 1.0f, 1.0f)); }},
      {"a quad of negative height", [] { return MakeQuadMesh(Vec2(1.0f, -1.0f)); }},
      {"a plane without cells", [] { return MakePlaneMesh(Vec2(1.0f), 0); }},
  };
  Runtime runtime;  // whose log the warnings go to
  for (const auto& c : cases) {
    int warnings = 0;
    // The sink refers to this round's counter, so it must be reset before the counter goes out of
    // scope.
    Log::SetSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    const std::shared_ptr<Mesh> mesh = c.make();
    Log::ResetSink();
    EXPECT_EQ(warnings, 1) << c.story;
    EXPECT_TRUE(mesh->IsValid()) << c.story;
    EXPECT_GT(mesh->TriangleCount(), 0) << c.story;
  }
  const auto capsule = MakeCapsuleMesh(0.5f, 0.2f);
  // Two caps of radius 0.5 need a height of 1.0, so the top lies at 0.5 and not at half of the 0.2
  // asked for.
  EXPECT_NEAR(capsule->BoundsMax().y, 0.5f, 1e-4f) << "the capsule grows to its two caps";
}

TEST(MeshGeometry, RefusesInconsistentGeometryAndKeepsWhatItHad) {
  Mesh mesh("triangle");
  ASSERT_TRUE(mesh.SetGeometry({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {}, {0, 1, 2}));
  const auto version = mesh.Version();
  // Normals computed from the face. Seen from +z (where +x lies to the left in our left-handed
  // space) a -> b -> c turns counter-clockwise, so the triangle faces +z.
  EXPECT_NEAR(mesh.Normals()[0].z, 1.0f, 1e-6f);

  Runtime runtime;  // whose log the warnings go to
  int warnings = 0;
  Log::SetSink([&](LogLevel, std::string_view) { ++warnings; });
  // In turn: indices 1 and 2 point past the single vertex, two positions come with one normal, and
  // two indices cannot make a triangle.
  EXPECT_FALSE(mesh.SetGeometry({{0, 0, 0}}, {}, {}, {0, 1, 2}));
  EXPECT_FALSE(mesh.SetGeometry({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}}, {}, {}));
  EXPECT_FALSE(mesh.SetGeometry({{0, 0, 0}}, {}, {}, {0, 0}));
  Log::ResetSink();
  EXPECT_EQ(warnings, 3);
  EXPECT_EQ(mesh.VertexCount(), 3);
  EXPECT_EQ(mesh.Version(), version);
}

}  // namespace
