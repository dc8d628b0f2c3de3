// A mesh keeps its bounds between frames; every change of its geometry must reach them.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMeshes.h"

using namespace engine;

namespace {

TEST(MeshBounds, FollowNewGeometryAndAppendedParts) {
  Mesh mesh("strip");
  ASSERT_TRUE(mesh.SetGeometry({{0, 0, 0}, {2, 0, 0}, {0, 4, 0}}, {}, {}, {0, 1, 2}));
  EXPECT_EQ(mesh.BoundsMax(), Vec3(2, 4, 0));
  EXPECT_EQ(mesh.BoundsCentre(), Vec3(1, 2, 0));

  mesh.Append(*MakeBoxMesh(Vec3(2.0f)), Vec3(0, 0, 10));
  EXPECT_EQ(mesh.BoundsMin(), Vec3(-1, -1, 0));
  EXPECT_EQ(mesh.BoundsMax(), Vec3(2, 4, 11));

  ASSERT_TRUE(mesh.SetGeometry({{-3, 0, 0}, {3, 0, 0}, {0, 0, 8}}, {}, {}, {0, 1, 2}));
  EXPECT_EQ(mesh.BoundsMin(), Vec3(-3, 0, 0));
  EXPECT_FLOAT_EQ(mesh.BoundsRadius(), 5.0f);  // half the diagonal of 6 by 8
}

TEST(MeshBounds, ARefusedChangeKeepsThem) {
  Mesh mesh("triangle");
  ASSERT_TRUE(mesh.SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 2}));
  EXPECT_EQ(mesh.BoundsMax(), Vec3(1, 1, 0));
  EXPECT_FALSE(mesh.SetGeometry({{9, 9, 9}}, {}, {}, {0, 1, 2}));  // index out of range
  EXPECT_EQ(mesh.BoundsMax(), Vec3(1, 1, 0));
}

}  // namespace
