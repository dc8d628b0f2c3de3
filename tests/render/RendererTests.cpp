/*
 * Builds small scenes, draws them through the real GL renderer into an offscreen target and checks
 * the pixels read back. Most tests follow one path: spawn a camera and objects, call DrawFrame,
 * project a world point to its screen pixel, and compare the colour found there with a few steps
 * of tolerance. Others read the renderer's own figures, such as fragments per pixel or instanced
 * batches. The renderer and its target are shared by the whole suite while the scene is new for
 * each test, so a scene has to be complete before the frame that probes it is drawn.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "render/RenderFixture.h"

namespace render_tests {
namespace {

using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

// Probes allow 6 steps per channel by default, so these colours must stay well apart. The closest
// pair, sky and shade, still differs by 80 in blue.
const Rgba kSky = Rgba::FromBytes(30, 60, 120);
const Rgba kRed = Rgba::FromBytes(255, 0, 0);
const Rgba kLit = Rgba::FromBytes(60, 200, 80);
const Rgba kShade = Rgba::FromBytes(20, 70, 40);
// Handed to the toon materials, though no probe expects it.
const Rgba kBand = Rgba::FromBytes(230, 230, 60);

// Spawners that return the component itself, so a test can go on setting its fields before
// drawing, and the projection that turns world points into probe positions.
class RendererTest : public RenderFixture {
 protected:
  // The box is centred on `position` with `size` as its full extents: a ground 1 high at y -0.5
  // has its top at y 0. Each call makes a new mesh, while the material is shared with whatever
  // else holds the pointer. A test that needs a shared or different mesh replaces it afterwards.
  engine::MeshRenderer* SpawnBox(std::string name, Vec3 position, Vec3 size, std::shared_ptr<engine::Material> material) {
    engine::GameObject* object = scene().CreateObject(std::move(name));
    object->transform().SetPosition(position);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MakeBoxMesh(size);
    renderer->material = std::move(material);
    return renderer;
  }

  // `anchor` is a fraction of the parent and `size` is centred on it. On the 390 x 844 screen an
  // anchor of (0.5, 0.85) puts the middle at about pixel (195, 717). The component asked for goes
  // on the same object, after its rect.
  template <class T>
  T* SpawnUi(engine::Transform& parent, Vec2 anchor, Vec2 size) {
    engine::GameObject* object = scene().CreateObject("UI", &parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchor(anchor);
    rect->sizeDelta = size;
    return object->AddComponent<T>();
  }

  // Screen pixel of a world point through the main camera.
  static std::pair<int, int> Pixel(const engine::Camera& camera, Vec3 world) {
    // The casts drop the fraction, giving the pixel that contains the point. The point has to be
    // in view, because Frame::At indexes the buffer directly with the result.
    const Vec3 p = camera.WorldToScreenPoint(world);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
};

// One frame of a small scene, probed where each kind of thing should show. The probes are not
// exact images: each is a colour within a few steps at a point well inside the shape.
TEST_F(RendererTest, SmallSceneShowsSkyBoxesTextAndOverlaysWhereTheCameraSeesThem) {
  engine::Camera* camera = SpawnCamera(Vec3(0.0f, 8.0f, -14.0f), Vec3(0.0f), kSky);
  SpawnBox("Red", Vec3(0.0f), Vec3(2.0f), engine::Material::Unlit("red", kRed));
  // Spans x 1.5 to 3.5. The red box ends at x 1, and the gap lets the camera at x 0 see this box's
  // left face.
  SpawnBox("Toon", Vec3(2.5f, 0.0f, 0.0f), Vec3(2.0f), engine::Material::Toon("toon", kLit, kShade, kBand));

  engine::GameObject* label = scene().CreateObject("Label");
  label->transform().SetPosition(Vec3(-2.5f, 1.5f, -2.0f));
  auto* text = label->AddComponent<engine::TextMesh>();
  text->text = "I";
  text->characterSize = 3.0f;
  text->color = Rgba::FromBytes(255, 230, 0);

  auto* line = scene().CreateObject("Route")->AddComponent<engine::LineRenderer>();
  line->width = 0.6f;
  line->color = Rgba::FromBytes(255, 0, 255);
  const Vec3 route[] = {Vec3(-5.0f, -2.5f, -4.0f), Vec3(5.0f, -2.5f, -4.0f)};
  line->SetPositions(route);

  engine::GameObject* marker = scene().CreateObject("Marker");
  marker->transform().SetPosition(Vec3(-2.5f, 4.5f, 0.0f));
  auto* sprite = marker->AddComponent<engine::SpriteRenderer>();
  sprite->size = Vec2(2.0f);
  sprite->shape = engine::SpriteShape::Disc;
  sprite->color = Rgba::FromBytes(0, 255, 255);

  engine::GameObject* sparks = scene().CreateObject("Sparks");
  sparks->transform().SetPosition(Vec3(2.5f, 4.5f, 0.0f));
  auto* particles = sparks->AddComponent<engine::ParticleSystem>();
  // One particle emitted by hand: with no speed it stays at the emitter, where the probe looks,
  // and its lifetime of 10 outlasts the single frame.
  particles->playOnAwake = false;
  particles->startSpeed = 0.0f;
  particles->startSize = 1.5f;
  particles->startLifetime = 10.0f;
  particles->startColor = Rgba::FromBytes(255, 140, 0);
  particles->Emit(1);

  engine::GameObject* canvas = scene().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* title = SpawnUi<engine::UIText>(canvas->transform(), Vec2(0.5f, 0.85f), Vec2(200.0f, 220.0f));
  title->text = "I";
  title->fontSize = 200.0f;
  title->outlineWidth = 6.0f;
  title->outlineColor = Rgba::FromBytes(0, 0, 0);
  // Black behind the half-transparent image gives the blend a known result: white at alpha 0.5 is
  // 127.5, read back as about 128.
  auto* backdrop = SpawnUi<engine::UIImage>(canvas->transform(), Vec2(0.15f, 0.05f), Vec2(60.0f, 60.0f));
  backdrop->color = Rgba::FromBytes(0, 0, 0);
  auto* faded = SpawnUi<engine::UIImage>(backdrop->transform(), Vec2(0.5f, 0.5f), Vec2(40.0f, 40.0f));
  faded->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;

  const Frame frame = DrawFrame();
  // Fatal, since the probes below are chosen for a frame of exactly this size.
  ASSERT_EQ(frame.width, 390);
  ASSERT_EQ(frame.height, 844);

  EXPECT_TRUE(PixelNear(frame, 20, 835, ToRgb8(kSky))) << "sky at the top of the screen";
  // The middle of the front face: the box is 2 deep around z 0, so the face towards the camera is
  // at z -1.
  const auto [redX, redY] = Pixel(*camera, Vec3(0.0f, 0.0f, -1.0f));
  EXPECT_TRUE(PixelNear(frame, redX, redY, ToRgb8(kRed))) << "unlit box";
  const auto [topX, topY] = Pixel(*camera, Vec3(2.5f, 1.0f, 0.0f));
  EXPECT_TRUE(PixelNear(frame, topX, topY, ToRgb8(kLit))) << "toon box, top face towards the light";
  const auto [sideX, sideY] = Pixel(*camera, Vec3(1.5f, 0.0f, 0.2f));
  EXPECT_TRUE(PixelNear(frame, sideX, sideY, ToRgb8(kShade))) << "toon box, side face away from the light";
  const auto [textX, textY] = Pixel(*camera, Vec3(-2.5f, 1.5f, -2.0f));
  EXPECT_TRUE(PixelNear(frame, textX, textY, Rgb8{255, 230, 0})) << "text mesh glyph";
  const auto [lineX, lineY] = Pixel(*camera, Vec3(-3.0f, -2.5f, -4.0f));
  EXPECT_TRUE(PixelNear(frame, lineX, lineY, Rgb8{255, 0, 255})) << "ribbon";
  const auto [spriteX, spriteY] = Pixel(*camera, Vec3(-2.5f, 4.5f, 0.0f));
  EXPECT_TRUE(PixelNear(frame, spriteX, spriteY, Rgb8{0, 255, 255})) << "disc sprite centre";
  // The sprite's quad reaches 1 unit each way along the camera's right and up. At 0.9 of both the
  // point is still inside the quad, but 0.9 * sqrt(2) = 1.27 from the centre, outside a disc of
  // radius 1.
  const Vec3 quadCorner = Vec3(-2.5f, 4.5f, 0.0f) + (camera->transform().Right() + camera->transform().Up()) * 0.9f;
  const auto [cornerX, cornerY] = Pixel(*camera, quadCorner);
  EXPECT_FALSE(PixelNear(frame, cornerX, cornerY, Rgb8{0, 255, 255})) << "a disc leaves its quad's corners clear";
  const auto [sparkX, sparkY] = Pixel(*camera, Vec3(2.5f, 4.5f, 0.0f));
  EXPECT_TRUE(PixelNear(frame, sparkX, sparkY, Rgb8{255, 140, 0})) << "particle, solid at its centre";

  EXPECT_TRUE(PixelNear(frame, 195, static_cast<int>(844 * 0.85f), Rgb8{255, 255, 255})) << "UI text glyph";
  // Leftwards from the glyph's middle: white stem, then the 6-pixel black outline, then sky.
  const int row = static_cast<int>(844 * 0.85f);
  // Red alone tells the stem from what follows: 255 in the white, 0 in the outline, 30 in the sky.
  // The limit of 100 ends the walk even if no edge is found.
  int edge = 195;
  while (edge > 100 && frame.At(edge, row).r > 200) --edge;
  // Three pixels out is the middle of the outline; twelve is well past it.
  EXPECT_TRUE(PixelNear(frame, edge - 3, row, Rgb8{0, 0, 0})) << "UI text outline";
  EXPECT_TRUE(PixelNear(frame, edge - 12, row, frame.At(20, row), 12)) << "sky beyond the outline";
  EXPECT_TRUE(PixelNear(frame, static_cast<int>(390 * 0.15f), static_cast<int>(844 * 0.05f), Rgb8{128, 128, 128}))
      << "white image at canvas-group alpha 0.5 over black";

  // The check itself must be able to fail: the sky is not red.
  EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(PixelNear(frame, 20, 835, ToRgb8(kRed))), "expected (255, 0, 0)");
}

// The renderer keeps each text's layout between frames; a changed text must show as itself the
// very next frame, world and UI alike, also when it changes back. An "I" covers the middle of
// its block; a "." sits on the baseline and leaves the middle clear.
TEST_F(RendererTest, ATextThatChangesShowsItsNewGlyphsTheNextFrame) {
  engine::Camera* camera = SpawnCamera(Vec3(0.0f, 0.0f, -10.0f), Vec3(0.0f), kSky);
  auto* label = scene().CreateObject("Label")->AddComponent<engine::TextMesh>();
  label->characterSize = 3.0f;
  label->color = kRed;
  engine::GameObject* canvas = scene().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* title = SpawnUi<engine::UIText>(canvas->transform(), Vec2(0.5f, 0.85f), Vec2(200.0f, 220.0f));
  title->fontSize = 200.0f;

  const auto [labelX, labelY] = Pixel(*camera, Vec3(0.0f));
  const int titleX = 195, titleY = static_cast<int>(844 * 0.85f);
  // The second round fails if the stem of the first is still drawn, the third if the "." is.
  for (const char* text : {"I", ".", "I"}) {
    label->text = title->text = text;
    const Frame frame = DrawFrame();
    const bool stem = text[0] == 'I';
    // The probe's result is compared as a bool, so for "." the test demands that the text's colour
    // is absent.
    EXPECT_EQ(PixelNear(frame, labelX, labelY, ToRgb8(kRed)), stem) << "text mesh showing \"" << text << "\"";
    EXPECT_EQ(PixelNear(frame, titleX, titleY, Rgb8{255, 255, 255}), stem) << "UI text showing \"" << text << "\"";
  }
}

// A row of tiles sharing mesh and material, each with its own colour in a property block: one
// instanced draw, and still every tile in its colour.
TEST_F(RendererTest, TheOverdrawPassCountsEveryFragmentWrittenAndNoneTheDepthTestSpares) {
  SpawnCamera(Vec3(0.0f, 0.0f, -10.0f), Vec3(0.0f), kSky);
  EXPECT_DOUBLE_EQ(CountFragments(), 1.0) << "the sky alone covers every pixel once";

  // Two walls that each fill the view, the nearer added last: drawn nearest first, the farther
  // wall and the sky behind both are spared by the depth test. A panel over the left half of the
  // screen then adds one on each of its pixels.
  const auto wall = [&](float z) {
    SpawnBox("Wall", Vec3(0.0f, 0.0f, z), Vec3(40.0f, 40.0f, 1.0f), engine::Material::Toon("wall", kLit, kShade, kBand));
  };
  // The farther wall is added first on purpose: drawn in order of creation, both walls would write
  // each pixel and the mean would be 2.
  wall(6.0f);
  wall(2.0f);
  const Frame before = DrawFrame();
  EXPECT_NEAR(CountFragments(), 1.0, 1e-9);
  // Nothing in the scene moves between the two frames, so the bytes can be compared without
  // tolerance.
  EXPECT_EQ(DrawFrame().rgba, before.rgba) << "counting leaves the next frame's shading as it was";
  engine::GameObject* canvas = scene().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  // Centred at x 97.5 and 195 wide, it covers columns 0 to 194 at full height. Half the pixels
  // count 2 and half 1, a mean of 1.5.
  auto* panel = SpawnUi<engine::UIImage>(canvas->transform(), Vec2(0.25f, 0.5f), Vec2(195.0f, 844.0f));
  panel->color = kRed;
  EXPECT_NEAR(CountFragments(), 1.5, 1e-3);
}

TEST_F(RendererTest, IdenticalMeshesDrawInOneInstancedBatchKeepingTheirPropertyBlockColours) {
  engine::Camera* camera = SpawnCamera(Vec3(0.0f, 14.0f, -6.0f), Vec3(0.0f, 0.0f, 5.0f), kSky);
  const auto tile = engine::MakeBoxMesh(Vec3(1.6f, 0.2f, 1.6f));
  // White, so a tile that lost its property block would show up as white.
  const auto material = engine::Material::Unlit("tile", Rgba::FromBytes(255, 255, 255));
  const Rgba colours[] = {Rgba::FromBytes(250, 40, 40), Rgba::FromBytes(40, 220, 60), Rgba::FromBytes(240, 200, 20)};
  // Three columns by four rows: tile 7 is in column 1, row 2, at x 0 and z 4. The probes below
  // repeat this formula and must change with it.
  for (int i = 0; i < 12; ++i) {
    engine::MeshRenderer* renderer =
        SpawnBox("Tile", Vec3(static_cast<float>(i % 3) * 2.0f - 2.0f, 0.0f, static_cast<float>(i / 3) * 2.0f), Vec3(1.0f), material);
    // Replaces the mesh SpawnBox made for this tile alone, so that the twelve share one mesh as
    // they share the material.
    renderer->mesh = tile;
    engine::MaterialPropertyBlock block;
    block.SetColor(engine::ShaderProperty::kColor, colours[i % 3]);
    renderer->SetPropertyBlock(block);
  }
  const Frame frame = DrawFrame();
  EXPECT_EQ(Renderer().LastFrameCounts().meshInstances, 12);
  EXPECT_EQ(Renderer().LastFrameCounts().instancedBatches, 1);
  for (int i = 0; i < 12; ++i) {
    // y 0.1 is the top face of a tile 0.2 high.
    const auto [x, y] = Pixel(*camera, Vec3(static_cast<float>(i % 3) * 2.0f - 2.0f, 0.1f, static_cast<float>(i / 3) * 2.0f));
    EXPECT_TRUE(PixelNear(frame, x, y, ToRgb8(colours[i % 3]))) << "tile " << i;
  }
}

TEST_F(RendererTest, BlobShadowDarkensTheGroundUnderACharacterAndFadesAsItRises) {
  engine::Camera* camera = SpawnCamera(Vec3(0.0f, 16.0f, -8.0f), Vec3(0.0f), kSky);
  SpawnBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f), engine::Material::Unlit("ground", Rgba::FromBytes(200, 200, 200)));
  const auto character = engine::Material::Unlit("character", Rgba::FromBytes(20, 20, 200));
  // The first box stands on the ground, its underside at y 0; the second hangs with its underside
  // at 11.5.
  for (const Vec3 at : {Vec3(-2.0f, 0.5f, 0.0f), Vec3(2.0f, 12.0f, 0.0f)}) {
    engine::MeshRenderer* body = SpawnBox("Character", at, Vec3(1.0f), character);
    body->castsBlobShadow = true;
    body->blobShadowRadius = 1.0f;
  }
  const Frame frame = DrawFrame();
  // About 3.6 units from either body's footprint centre, far outside the shadow radius of 1, so
  // this is the unshaded reference.
  const auto [openX, openY] = Pixel(*camera, Vec3(0.0f, 0.0f, -3.0f));
  const Rgb8 open = frame.At(openX, openY);
  ASSERT_TRUE(PixelNear(frame, openX, openY, Rgb8{200, 200, 200}));
  // The body's front face is at z -0.5 and the shadow reaches 1 unit, so z -0.7 is shaded ground
  // that the body does not hide.
  const auto [nearX, nearY] = Pixel(*camera, Vec3(-2.0f, 0.0f, -0.7f));
  EXPECT_LT(frame.At(nearX, nearY).r, open.r - 15) << "shade beside the standing character";
  const auto [highX, highY] = Pixel(*camera, Vec3(2.0f, 0.0f, -0.7f));
  EXPECT_TRUE(PixelNear(frame, highX, highY, open, 2)) << "no shadow under a character high in the air";
}

TEST_F(RendererTest, AMissingFontIsOneClearError) {
  engine::GlRendererSettings settings;
  settings.fontFile = "/nonexistent/Heavy.ttf";
  auto renderer = engine::GlRenderer::Create(settings);
  // Fatal, so the message is read only when there is an error.
  ASSERT_TRUE(renderer.HasError());
  EXPECT_EQ(renderer.GetError().message, "font /nonexistent/Heavy.ttf: not found");
}

TEST_F(RendererTest, TheMainTextureRepeatsByItsScaleFromTheMeshsFirstUvCorner) {
  engine::Camera* camera = SpawnCamera(Vec3(0.0f, 12.0f, -6.0f), Vec3(0.0f), kSky);
  auto stripes = std::make_shared<engine::Texture>(2, 1);
  stripes->SetPixel(0, 0, kRed);
  stripes->SetPixel(1, 0, Rgba::FromBytes(0, 0, 255));
  // Without smoothing the two texels do not blend, so each stripe keeps its pure colour.
  stripes->smooth = false;
  auto material = engine::Material::Unlit("stripes", Rgba::FromBytes(255, 255, 255));
  material->SetTexture(engine::ShaderProperty::kMainTex, stripes);
  material->SetTextureScale(engine::ShaderProperty::kMainTex, Vec2(2.0f, 1.0f));
  // Only the object and material of this box are wanted; its mesh is replaced by the plane.
  engine::MeshRenderer* plane = SpawnBox("Plane", Vec3(0.0f), Vec3(1.0f), material);
  plane->mesh = engine::MakePlaneMesh(Vec2(8.0f, 8.0f));

  const Frame frame = DrawFrame();
  const Rgb8 red = ToRgb8(kRed), blue{0, 0, 255};
  // The plane runs from x -4 to 4 and the texture repeats twice, so each stripe is 2 wide and the
  // probes sit at the stripe centres. At x -1, u is 3 / 8 * 2 = 0.75, the blue texel; at x 1 it is
  // 1.25, which wraps to 0.25, red again.
  const struct {
    float x;
    Rgb8 colour;
  } probes[] = {{-3.0f, red}, {-1.0f, blue}, {1.0f, red}, {3.0f, blue}};
  for (const auto& probe : probes) {
    const auto [x, y] = Pixel(*camera, Vec3(probe.x, 0.0f, 0.0f));
    EXPECT_TRUE(PixelNear(frame, x, y, probe.colour)) << "world x " << probe.x;
  }
}

}  // namespace
}  // namespace render_tests
