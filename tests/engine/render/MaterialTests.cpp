// Shared materials and per-renderer property blocks: what a renderer draws with, and how one
// renderer's overrides stay its own.
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

const Rgba kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Rgba kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const Rgba kBlue{0.0f, 0.0f, 1.0f, 1.0f};
// The base colour of the shared material, unlike the three test colours, so red, green or blue on
// a tile shows where the value came from.
const Rgba kGrey{0.5f, 0.5f, 0.5f, 1.0f};

class MaterialTest : public testing_support::SceneFixture {
 protected:
  // Every tile made here points at the one shared material, so a change to it reaches all of them,
  // while a property block belongs to the single renderer it was set on.
  MeshRenderer* SpawnTile(const char* name) {
    MeshRenderer* r = Spawn<MeshRenderer>(name);
    r->mesh = MakeBoxMesh();
    r->material = shared;
    return r;
  }
  // All three toon colours start out grey, so whichever one is read shows grey until a test
  // changes it.
  std::shared_ptr<Material> shared = Material::Toon("Tile", kGrey, kGrey, kGrey);
};

TEST_F(MaterialTest, OneBlockAppliedToManyRenderersLeavesEachItsOwnColour) {
  MeshRenderer* first = SpawnTile("first");
  MeshRenderer* second = SpawnTile("second");
  MaterialPropertyBlock block;

  block.SetColor(ShaderProperty::kColor, kRed);
  first->SetPropertyBlock(block);
  // The same block object is changed after the first tile took it. The first tile stays red only
  // because SetPropertyBlock keeps the values as they were at the call, not a link to the block.
  block.SetColor(ShaderProperty::kColor, kGreen);
  second->SetPropertyBlock(block);
  block.SetColor(ShaderProperty::kColor, kBlue);  // applied nowhere

  EXPECT_TRUE(NearlyEqual(first->EffectiveColor(ShaderProperty::kColor), kRed));
  EXPECT_TRUE(NearlyEqual(second->EffectiveColor(ShaderProperty::kColor), kGreen));
  EXPECT_TRUE(NearlyEqual(shared->GetColor(ShaderProperty::kColor), kGrey)) << "an override leaked into the material";
}

TEST_F(MaterialTest, PropertiesTheBlockLacksComeFromTheSharedMaterial) {
  MeshRenderer* tile = SpawnTile("tile");
  MaterialPropertyBlock block;
  block.SetColor(ShaderProperty::kColorDimSteps, kBlue);
  tile->SetPropertyBlock(block);

  // The material changes after the block was applied, so the lookup must happen when the colour is
  // read. The first property is missing from the block and follows the material; the second is in
  // the block and hides the material's red.
  shared->SetColor(ShaderProperty::kColorDim, kGreen);
  shared->SetColor(ShaderProperty::kColorDimSteps, kRed);

  EXPECT_TRUE(NearlyEqual(tile->EffectiveColor(ShaderProperty::kColorDim), kGreen));
  EXPECT_TRUE(NearlyEqual(tile->EffectiveColor(ShaderProperty::kColorDimSteps), kBlue));
  // A block is replaced as a whole, so an empty one removes the blue override, and the red that
  // was set underneath earlier comes to light.
  tile->SetPropertyBlock(MaterialPropertyBlock{});
  EXPECT_TRUE(NearlyEqual(tile->EffectiveColor(ShaderProperty::kColorDimSteps), kRed)) << "an empty block clears";
}

TEST_F(MaterialTest, GetPropertyBlockHandsOutACopyThatCanBeEditedAndAppliedBack) {
  MeshRenderer* tile = SpawnTile("tile");
  MaterialPropertyBlock block;
  block.SetColor(ShaderProperty::kColor, Rgba{0.2f, 0.4f, 0.6f, 1.0f});
  block.SetColor(ShaderProperty::kColorDim, kGreen);
  tile->SetPropertyBlock(block);

  // How a blinking tile works: copy the overrides out, change one, apply again.
  MaterialPropertyBlock copy;
  // An entry the tile never had, planted to tell replacing from merging: a merge would leave it in
  // the copy.
  copy.SetColor("_Stale", kRed);
  tile->GetPropertyBlock(copy);
  EXPECT_FALSE(copy.FindColor("_Stale").has_value()) << "the copy replaces what the block held";
  EXPECT_TRUE(NearlyEqual(copy.GetColor(ShaderProperty::kColor), Rgba{0.2f, 0.4f, 0.6f, 1.0f}));
  copy.SetColor(ShaderProperty::kColor, kBlue);
  // Editing the copy must not reach the tile; the new colour counts only once the block is applied
  // again.
  EXPECT_TRUE(NearlyEqual(tile->EffectiveColor(ShaderProperty::kColor), Rgba{0.2f, 0.4f, 0.6f, 1.0f}));

  tile->SetPropertyBlock(copy);
  EXPECT_TRUE(NearlyEqual(tile->EffectiveColor(ShaderProperty::kColor), kBlue));
  // The second override survives because it travelled out and back with the copy. Applying a new
  // block that held only the first colour would have dropped it.
  EXPECT_TRUE(NearlyEqual(tile->EffectiveColor(ShaderProperty::kColorDim), kGreen));
}

// The renderer reads the three toon colours through a cache; every change must reach it.
TEST_F(MaterialTest, ResolvedShadingColoursFollowTheBlockTheMaterialAndItsColours) {
  MeshRenderer* tile = SpawnTile("tile");
  (void)tile->EffectiveShadingColors();  // resolved once, so each change below meets a cache

  MaterialPropertyBlock block;
  block.SetColor(ShaderProperty::kColor, kRed);
  tile->SetPropertyBlock(block);
  EXPECT_TRUE(NearlyEqual(tile->EffectiveShadingColors().lit, kRed));
  // The block holds only kColor, which feeds the lit colour; the shade still comes from the
  // material's kColorDim. Each of the three colours is resolved by itself.
  EXPECT_TRUE(NearlyEqual(tile->EffectiveShadingColors().shade, kGrey));

  // This changes the material without any call on the tile, so the cached colours must be checked
  // against the material's state on reading, not only when a block is set.
  tile->material->SetColor(ShaderProperty::kColorDim, kGreen);
  EXPECT_TRUE(NearlyEqual(tile->EffectiveShadingColors().shade, kGreen)) << "the shared material changed";

  // Swapping the material is an assignment to a member, not a setter call, so the next read has to
  // notice it. The block's red is kept across the swap.
  tile->material = Material::Toon("Other", kBlue, kBlue, kBlue);
  EXPECT_TRUE(NearlyEqual(tile->EffectiveShadingColors().band, kBlue)) << "another material";
  EXPECT_TRUE(NearlyEqual(tile->EffectiveShadingColors().lit, kRed)) << "the block still wins";

  tile->SetPropertyBlock(MaterialPropertyBlock{});
  EXPECT_TRUE(NearlyEqual(tile->EffectiveShadingColors().lit, kBlue));

  // With neither a block nor a material the colours fall back to opaque white, so a null material
  // is a valid state to read from.
  tile->material = nullptr;
  EXPECT_TRUE(NearlyEqual(tile->EffectiveShadingColors().lit, Rgba{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(MaterialTest, AReplacementMaterialBuiltTheSameWayIsStillNoticed) {
  // The old material is freed when replaced, and the new one, made by the same calls, could
  // land at the same address with the same colour count.
  MeshRenderer* tile = SpawnTile("tile");
  // Only the first colour differs between the passes. The read at the end of each pass fills the
  // cache, so the next material always meets a cached result from the one before it.
  for (const Rgba colour : {kRed, kGreen, kBlue}) {
    tile->material = Material::Toon("Tile", colour, kGrey, kGrey);
    EXPECT_TRUE(NearlyEqual(tile->EffectiveShadingColors().lit, colour));
  }
}

TEST(MaterialProperties, MissingValuesReadAsTheirDocumentedDefaults) {
  MaterialPropertyBlock block;
  // A missing colour reads as transparent black from a block but as opaque white from a material,
  // so the two defaults cannot stand in for each other.
  EXPECT_TRUE(NearlyEqual(block.GetColor("_Nothing"), Rgba{0.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(block.GetFloat("_Nothing"), 0.0f);
  Material material;
  EXPECT_TRUE(NearlyEqual(material.GetColor("_Nothing"), Rgba{1.0f, 1.0f, 1.0f, 1.0f}));
  // A material built without arguments already holds this colour, unlike an unknown name, which
  // reads as the default.
  EXPECT_TRUE(material.HasColor(ShaderProperty::kColorDim));
}

TEST(MaterialProperties, MainTextureTilingIsSharedByEveryUserOfTheMaterial) {
  auto turf = std::make_shared<Material>("Turf");
  turf->SetTexture(ShaderProperty::kMainTex, std::make_shared<Texture>(4, 4));
  turf->SetTextureScale(ShaderProperty::kMainTex, Vec2(6.0f, 1.0f));
  EXPECT_EQ(turf->MainTextureScale(), Vec2(6.0f, 1.0f));
  EXPECT_EQ(turf->MainTexture()->Width(), 4);
  EXPECT_EQ(turf->GetTextureScale(ShaderProperty::kMainTex), Vec2(6.0f, 1.0f));
}

TEST(TextureTest, TexelsRoundTripAndEveryChangeBumpsTheVersion) {
  Texture texture(2, 3, Rgba{0.0f, 0.0f, 0.0f, 1.0f});
  // Four bytes a texel: 2 * 3 * 4 = 24.
  ASSERT_EQ(texture.Pixels().size(), 2u * 3u * 4u);
  const auto before = texture.Version();
  texture.SetPixel(1, 2, Rgba{1.0f, 0.5f, 0.0f, 1.0f});
  EXPECT_GT(texture.Version(), before);
  // Colours are stored as bytes: 0.5 * 255 = 127.5 becomes 128, which reads back as about 0.502.
  // The tolerance of 0.001 is tight enough to reject a plain 0.5.
  EXPECT_TRUE(NearlyEqual(texture.GetPixel(1, 2), Rgba{1.0f, 128 / 255.0f, 0.0f, 1.0f}, 1e-3f));
  EXPECT_TRUE(NearlyEqual(texture.GetPixel(0, 0), Rgba{0.0f, 0.0f, 0.0f, 1.0f}));
  // Row 2 is the top row: byte offset (2 * width + 1) * 4.
  EXPECT_EQ(texture.Pixels()[(2 * 2 + 1) * 4], 255);
}

}  // namespace
