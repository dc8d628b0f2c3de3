// The mesh pass's programs: a material's own shader draws its meshes with the material's floats
// and each renderer's numbers; one that does not build is reported once and leaves the rest of
// the frame drawn; a renderer that is not `drawn` stays out of the picture; flat-faced meshes
// light per vertex exactly as per pixel; meshes a few pixels across draw from a coarse copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshClustering.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/ShaderCode.h"
#include "render/RenderFixture.h"

namespace render_tests {
namespace {

using engine::Rgba;
using engine::Vec3;

const Rgba kSky = Rgba::FromBytes(30, 60, 120);

// Red from the material's "_Red", green and blue from the renderer's numbers.
constexpr const char* kParamsVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 10) in vec4 aParams;
uniform mat4 uViewProjection;
flat out vec4 vParams;
void main() {
  vParams = aParams;
  gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";
constexpr const char* kParamsFragment = R"(#version 300 es
precision highp float;
flat in vec4 vParams;
uniform float _Red;
out vec4 fragColor;
void main() { fragColor = vec4(_Red, vParams.x, vParams.y, 1.0); }
)";

class MeshProgramsTest : public RenderFixture {
 protected:
  MeshProgramsTest() {
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
    camera = SpawnCamera(Vec3(0.0f, 0.0f, -10.0f), Vec3(0.0f), kSky);
  }

  engine::MeshRenderer* Spawn(Vec3 position, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
    engine::GameObject* object = scene().CreateObject("Piece");
    object->transform().SetPosition(position);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = std::move(material);
    return renderer;
  }
  std::pair<int, int> Pixel(Vec3 world) const {
    const Vec3 p = camera->WorldToScreenPoint(world);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
  static std::shared_ptr<engine::Material> OwnShader(const char* vertex, const char* fragment) {
    auto code = std::make_shared<engine::ShaderCode>();
    code->name = "test shader";
    code->vertex = vertex;
    code->fragment = fragment;
    auto material = std::make_shared<engine::Material>("Own");
    material->shader = std::move(code);
    return material;
  }

  engine::Camera* camera = nullptr;
  std::vector<std::string> errors;
};

TEST_F(MeshProgramsTest, AMaterialsOwnShaderReadsItsFloatsAndEachRenderersNumbersInOneInstancedDraw) {
  auto material = OwnShader(kParamsVertex, kParamsFragment);
  material->SetFloat("_Red", 1.0f);
  const auto box = engine::MakeBoxMesh(Vec3(1.5f));
  Spawn(Vec3(-2.0f, 0.0f, 0.0f), box, material)->shaderParams = {0.0f, 1.0f, 0.0f, 0.0f};
  Spawn(Vec3(2.0f, 0.0f, 0.0f), box, material)->shaderParams = {1.0f, 0.0f, 0.0f, 0.0f};

  const Frame frame = DrawFrame();
  const auto [lx, ly] = Pixel(Vec3(-2.0f, 0.0f, -0.75f));
  const auto [rx, ry] = Pixel(Vec3(2.0f, 0.0f, -0.75f));
  EXPECT_TRUE(PixelNear(frame, lx, ly, {255, 0, 255}));
  EXPECT_TRUE(PixelNear(frame, rx, ry, {255, 255, 0}));
  EXPECT_EQ(Renderer().LastFrameCounts().instancedBatches, 1);

  // The floats are read again every frame.
  material->SetFloat("_Red", 0.0f);
  EXPECT_TRUE(PixelNear(DrawFrame(), rx, ry, {0, 255, 0}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(MeshProgramsTest, AShaderThatDoesNotBuildIsReportedOnceAndOnlyItsMeshesAreLeftOut) {
  const auto box = engine::MakeBoxMesh(Vec3(1.5f));
  Spawn(Vec3(-2.0f, 0.0f, 0.0f), box, OwnShader(kParamsVertex, "#version 300 es\nthis is not a shader"));
  Spawn(Vec3(2.0f, 0.0f, 0.0f), box, engine::Material::Unlit("Plain", Rgba::FromBytes(250, 250, 250)));

  for (int frame = 0; frame < 3; ++frame) {
    const Frame drawn = DrawFrame();
    const auto [lx, ly] = Pixel(Vec3(-2.0f, 0.0f, -0.75f));
    const auto [rx, ry] = Pixel(Vec3(2.0f, 0.0f, -0.75f));
    EXPECT_TRUE(PixelNear(drawn, lx, ly, ToRgb8(kSky), 40)) << "the broken one leaves the sky showing";
    EXPECT_TRUE(PixelNear(drawn, rx, ry, {250, 250, 250}));
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("test shader"), std::string::npos) << errors[0];
}

TEST_F(MeshProgramsTest, ARendererThatIsNotDrawnStaysLiveButOutOfThePicture) {
  engine::MeshRenderer* hidden =
      Spawn(Vec3(0.0f), engine::MakeBoxMesh(Vec3(2.0f)), engine::Material::Unlit("Plain", Rgba::FromBytes(250, 250, 250)));
  hidden->drawn = false;
  const auto [x, y] = Pixel(Vec3(0.0f, 0.0f, -1.0f));
  EXPECT_TRUE(PixelNear(DrawFrame(), x, y, ToRgb8(kSky), 40));
  EXPECT_EQ(Renderer().LastFrameCounts().meshInstances, 0);
  EXPECT_EQ(engine::RenderRegistry::Of(scene()).MeshRenderers().size(), 1u);
  hidden->drawn = true;
  EXPECT_TRUE(PixelNear(DrawFrame(), x, y, {250, 250, 250}));
}

TEST_F(MeshProgramsTest, FlatFacesLightTheSameWhetherWorkedOutPerVertexOrPerPixel) {
  // The same box twice: as built (every face flat: lit per vertex), and with one corner's normal
  // nudged, which sends the whole mesh down the per-pixel path. Away from that corner both show
  // the same two toon colours on the same faces.
  camera->transform().SetPosition(Vec3(3.0f, 4.0f, -10.0f));
  camera->transform().LookAt(Vec3(0.0f));
  const auto material = engine::Material::Toon("Toon", Rgba::FromBytes(240, 200, 60), Rgba::FromBytes(40, 60, 140),
                                               Rgba::FromBytes(200, 60, 60));
  const auto flat = engine::MakeBoxMesh(Vec3(2.0f));
  auto nudged = std::make_shared<engine::Mesh>(*flat);
  std::vector<Vec3> normals = nudged->Normals();
  normals[0] = glm::normalize(normals[0] + Vec3(0.05f, 0.05f, 0.0f));
  ASSERT_TRUE(nudged->SetGeometry(nudged->Positions(), normals, nudged->Uvs(), nudged->Indices()));
  Spawn(Vec3(-2.0f, 0.0f, 0.0f), flat, material);
  Spawn(Vec3(2.0f, 0.0f, 0.0f), nudged, material);

  const Frame frame = DrawFrame();
  // Face centres of the top (lit), the front (-z) and the left (-x) of each box.
  const Vec3 faces[] = {Vec3(0.0f, 1.0f, 0.3f), Vec3(0.3f, -0.3f, -1.0f), Vec3(-1.0f, -0.3f, 0.3f)};
  for (const Vec3& face : faces) {
    const auto [ax, ay] = Pixel(Vec3(-2.0f, 0.0f, 0.0f) + face);
    const auto [bx, by] = Pixel(Vec3(2.0f, 0.0f, 0.0f) + face);
    const Rgb8 a = frame.At(ax, ay);
    EXPECT_TRUE(PixelNear(frame, bx, by, a, 3)) << "face " << face.x << ", " << face.y << ", " << face.z;
  }
  const auto [tx, ty] = Pixel(Vec3(-2.0f, 1.0f, 0.3f));
  EXPECT_TRUE(PixelNear(frame, tx, ty, {240, 200, 60})) << "the top faces the light";
}

TEST(MeshClustering, ACoarseCopyKeepsTheOutlineInAFractionOfTheTriangles) {
  const auto capsule = engine::MakeCapsuleMesh(0.3f, 1.2f, 10, 3);
  const auto coarse = engine::MakeClusteredMesh(*capsule, 2);
  EXPECT_TRUE(coarse->IsValid());
  EXPECT_GT(coarse->TriangleCount(), 4);
  EXPECT_LT(coarse->TriangleCount(), capsule->TriangleCount() / 4);
  // Every merged vertex lies within the original's bounds, and the copy still spans most of them.
  const Vec3 lo = capsule->BoundsMin(), hi = capsule->BoundsMax();
  for (const Vec3& p : coarse->Positions()) {
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, lo - 1e-4f)) && glm::all(glm::lessThanEqual(p, hi + 1e-4f)));
  }
  EXPECT_GT(coarse->BoundsMax().y - coarse->BoundsMin().y, 0.5f * (hi.y - lo.y));
  for (const Vec3& n : coarse->Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);

  // One cell merges everything: nothing is left to draw.
  EXPECT_EQ(engine::MakeClusteredMesh(*capsule, 1)->TriangleCount(), 0);
}

TEST_F(MeshProgramsTest, AFarAwayBallStillShowsInItsColourFromItsCoarseCopy) {
  camera->transform().SetPosition(Vec3(0.0f, 0.0f, -300.0f));  // about five pixels across
  camera->transform().LookAt(Vec3(0.0f));
  Spawn(Vec3(0.0f), engine::MakeSphereMesh(1.0f, 24, 12), engine::Material::Unlit("Ball", Rgba::FromBytes(250, 240, 20)));
  const auto [x, y] = Pixel(Vec3(0.0f));
  EXPECT_TRUE(PixelNear(DrawFrame(), x, y, {250, 240, 20}));
  EXPECT_EQ(Renderer().LastFrameCounts().meshInstances, 1);
  EXPECT_EQ(Renderer().LastFrameCounts().coarseInstances, 1);

  // Near, the ball has its own triangles back.
  camera->transform().SetPosition(Vec3(0.0f, 0.0f, -6.0f));
  const auto [nx, ny] = Pixel(Vec3(0.0f));
  EXPECT_TRUE(PixelNear(DrawFrame(), nx, ny, {250, 240, 20}));
  EXPECT_EQ(Renderer().LastFrameCounts().coarseInstances, 0);
}

}  // namespace
}  // namespace render_tests
