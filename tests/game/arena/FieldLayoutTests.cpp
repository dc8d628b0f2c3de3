// The field laid out for levels 1 to 3: turf, numbers, highlights, the far touchdown zone and
// the hidden row of 70 multiplier tiles, built from the arena's tuning the way the level does.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/arena/ArenaTuningFile.h"
#include "content/Tuning.h"
#include "content/field/FieldBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Raycast.h"
#include "engine/platform/GameEvents.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/TextMesh.h"
#include "game/arena/EnvPlayground.h"
#include "game/arena/PostLevelGroundMult.h"
#include "game/path/PathValidity.h"
#include "support/SceneFixture.h"

namespace {

using engine::Rgba;
using engine::Vec3;

// These match the three gradient stops set in the constructor, where each row is a position
// followed by red, green and blue. Change the two together.
const Rgba kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const Rgba kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const Rgba kGold{1.0f, 0.8f, 0.0f, 1.0f};

// The constructor builds the field but does not lay it out: each test calls FixTransforms itself,
// so it can also look at the field as built.
class FieldLayoutTest : public testing_support::SceneFixture {
 protected:
  FieldLayoutTest() {
    json = arena_tests::ArenaTuningJson();
    // A gradient of plain colours, so the tiles' colours can be read off exactly.
    json["tiles"]["gradient"] = {{0.0, 0.0, 1.0, 0.0}, {0.5, 1.0, 1.0, 0.0}, {1.0, 1.0, 0.8, 0.0}};
    // Listening starts before the build, so events sent while the field is being built are
    // recorded as well. The callback captures this, which is why the destructor has to remove it
    // before the members go.
    listener = engine::GameEvents::AddListener([this](std::string_view name, const engine::GameEvents::Fields& fields) {
      events.push_back({std::string(name), fields});
    });
    // The ray tests ask for their masks by the names Ground and Tiles. The numbers are bit
    // positions: an object on layer 8 answers to the mask bit 1u << 8.
    scene().SetLayerName(8, "Ground");
    scene().SetLayerName(11, "Border");
    scene().SetLayerName(12, "Tiles");
    // The file name goes in with the values so that an error about a value can say where it
    // belongs.
    const content::Tuning root(json, arena_tests::kTuningFileName);
    scene().Build([&] { field = content::BuildField(scene(), root.Child("field"), root.Child("tiles")); });
    layout = field.playground;
  }
  ~FieldLayoutTest() override { engine::GameEvents::RemoveListener(listener); }

  // A snapshot of raw pointers to the current row. Laying the field out again replaces the row, so
  // take the list after the last FixTransforms.
  std::vector<PostLevelGroundMult*> Tiles() const {
    std::vector<PostLevelGroundMult*> tiles;
    for (const auto& tile : layout->PostLevelTiles()) tiles.push_back(tile.Get());
    return tiles;
  }
  // Searches from the newest event back and returns a copy, or nothing if no event has that name.
  std::optional<engine::GameEvents::Fields> LastEvent(const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->first == name) return it->second;
    }
    return std::nullopt;
  }
  int CountEvents(const std::string& name) const {
    int count = 0;
    for (const auto& event : events) count += event.first == name;
    return count;
  }
  /// The collider a ray straight down through (x, z) meets first on `layers`.
  engine::GameObject* HitFromAbove(float x, float z, std::uint32_t layers) {
    // The ray starts at height 50 and is 100 long, so it reaches down to -50. Trigger volumes are
    // left to the raycast's default here.
    auto hit = engine::Raycast(scene(), engine::Ray{{x, 50.0f, z}, {0.0f, -1.0f, 0.0f}}, 100.0f, layers);
    return hit ? hit->gameObject() : nullptr;
  }

  nlohmann::json json;
  content::FieldObjects field;
  // Owned by the scene; set once the build has filled in field.
  EnvPlayground* layout = nullptr;
  std::vector<std::pair<std::string, engine::GameEvents::Fields>> events;
  engine::GameEvents::ListenerId listener = 0;
};

// The rows follow from the section count n: the turf's centre is at 5n - 5 and the zone's at 10n +
// 4. Level 2 has 6 sections, which gives 25 and 64.
struct LevelLayout {
  int level;
  int sections;
  float surfaceZ;    // the turf's centre
  float touchdownZ;  // the far zone's centre
};
// GoogleTest finds this by argument type and uses it to print the parameter; without it a failure
// would show the struct's raw bytes.
void PrintTo(const LevelLayout& layout, std::ostream* out) { *out << "level " << layout.level; }

class FieldLayoutPerLevel : public FieldLayoutTest, public testing::WithParamInterface<LevelLayout> {};

TEST_P(FieldLayoutPerLevel, TheTurfStretchesToTheLevelsSectionsAndTheFarZoneMovesToItsEnd) {
  const LevelLayout expected = GetParam();
  layout->FixTransforms(expected.level);

  const engine::Transform& surface = field.surface->transform();
  EXPECT_FLOAT_EQ(surface.localScale.x, static_cast<float>(expected.sections));
  EXPECT_EQ(layout->tempScale, surface.localScale);
  // The turf's local x runs along the field and spans 10 units before scaling. Stretching happens
  // about the centre, so the centre has to move to keep the near edge on the start line: level 1
  // gives 15 - 5 x 4 = -5 and 15 + 5 x 4 = 35.
  EXPECT_FLOAT_EQ(surface.localPosition.z, expected.surfaceZ);
  // The texture repeats once per section. If its scale did not follow the turf's, the stripes and
  // lines would stretch with the mesh.
  EXPECT_EQ(field.surfaceMaterial->GetTextureScale(engine::ShaderProperty::kMainTex),
            engine::Vec2(static_cast<float>(expected.sections), 1.0f));
  // The turf covers exactly the sections, from the start line on.
  EXPECT_NEAR(surface.TransformPoint({-5.0f, 0.0f, 0.0f}).z, -5.0f, 1e-4f);
  EXPECT_NEAR(surface.TransformPoint({5.0f, 0.0f, 0.0f}).z, 10.0f * expected.sections - 5.0f, 1e-4f);

  // The zone's centre stays 9 units past the turf's far edge: 44 against 35 on level 1, 84 against
  // 75 on level 3.
  EXPECT_FLOAT_EQ(field.farTouchdown->transform().localPosition.z, expected.touchdownZ);
  // The count also has to reach the PathValidity singleton, which must agree with the turf that
  // was laid.
  EXPECT_EQ(PathValidity::Instance()->CurrentLevelGrounds, expected.sections);
  auto laidOut = LastEvent("FieldLaidOut");
  ASSERT_TRUE(laidOut);
  EXPECT_EQ((*laidOut)["sections"], expected.sections);
  EXPECT_FLOAT_EQ((*laidOut)["touchdownZ"].get<float>(), expected.touchdownZ);
}

TEST_P(FieldLayoutPerLevel, EachSectionGetsItsNumberAndHighlightAndTheRestStayHidden) {
  const LevelLayout expected = GetParam();
  layout->FixTransforms(expected.level);

  // Both parents hold eight children whatever the level, so level 1 uses indices 0 to 3 and hides
  // the numbers at 4 to 7.
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("section index " + std::to_string(i));
    engine::Transform* number = field.numbersParent->GetChild(i);
    engine::Transform* highlight = field.highlightsParent->GetChild(i);
    ASSERT_TRUE(number && highlight);
    EXPECT_FALSE(highlight->gameObject().ActiveSelf());  // lit only while a route is drawn
    if (i >= expected.sections) {
      EXPECT_FALSE(number->gameObject().ActiveSelf());
      continue;
    }
    EXPECT_TRUE(number->gameObject().ActiveSelf());
    // A step of -2.5 in the parent's space must come out as 10 along the world's z, so the result
    // depends on the parent's rotation and scale too. Index 3 rests at 3.81 - 7.5 = -3.69 locally
    // and at 30 in the world.
    EXPECT_FLOAT_EQ(number->localPosition.x, 3.81f - 2.5f * i);
    const char* const labels[] = {"01", "02", "03", "04", "05", "06", "07", "08"};
    EXPECT_EQ(number->gameObject().GetComponent<engine::TextMesh>()->text, labels[i]);
    EXPECT_FLOAT_EQ(highlight->localPosition.z, 10.0f * i);
    // Both land on the section's centre in the world.
    EXPECT_NEAR(number->Position().z, 10.0f * i, 1e-3f);
    EXPECT_NEAR(highlight->Position().z, 10.0f * i, 1e-3f);
  }
}

TEST_P(FieldLayoutPerLevel, SeventyTilesRunBeyondTheFarZoneNamedAndLabelledByTheirMultiplier) {
  const LevelLayout expected = GetParam();
  layout->FixTransforms(expected.level);

  const std::vector<PostLevelGroundMult*> tiles = Tiles();
  // Asserted, not expected, because the loop below indexes both lists up to 69.
  ASSERT_EQ(tiles.size(), 70u);
  ASSERT_EQ(layout->postLevelRenderers.size(), 70u);
  const engine::Transform& zone = field.farTouchdown->transform();
  // The zone is scaled 2 along its x, the template 1: 7.05 x 2 + 1 to the first tile, then 9.5 + 1.
  EXPECT_NEAR(tiles[0]->transform().localPosition.z - zone.localPosition.z, 15.1f, 1e-3f);
  // n is the multiplier and counts from 1, while the lists count from 0. On level 1 the first tile
  // is at 44 + 15.1 = 59.1 and the last at 59.1 + 69 x 10.5 = 783.6.
  for (int n = 1; n <= 70; ++n) {
    SCOPED_TRACE("tile " + std::to_string(n));
    PostLevelGroundMult* tile = tiles[static_cast<std::size_t>(n - 1)];
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->Mult, n);
    EXPECT_EQ(tile->gameObject().name, "PostLevel_" + std::to_string(n));
    // The escape is the multiplication sign, not the letter x.
    EXPECT_EQ(tile->GetComponentInChildren<engine::TextMesh>(true)->text, "\u00D7" + std::to_string(n));
    EXPECT_EQ(layout->postLevelRenderers[static_cast<std::size_t>(n - 1)].Get(), tile->GetComponent<engine::MeshRenderer>());
    // The tiles are siblings of the zone, so their local positions compare directly with its own
    // and its scale does not stretch them.
    EXPECT_EQ(tile->transform().Parent(), zone.Parent());
    EXPECT_FLOAT_EQ(tile->transform().localPosition.x, zone.localPosition.x);
    EXPECT_FLOAT_EQ(tile->transform().localPosition.y, zone.localPosition.y);
    if (n > 1) {
      const float pitch = tile->transform().localPosition.z - tiles[static_cast<std::size_t>(n - 2)]->transform().localPosition.z;
      EXPECT_NEAR(pitch, 10.5f, 1e-3f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FieldLevels, FieldLayoutPerLevel,
                         testing::Values(LevelLayout{1, 4, 15.0f, 44.0f}, LevelLayout{2, 6, 25.0f, 64.0f},
                                         LevelLayout{3, 8, 35.0f, 84.0f}),
                         [](const testing::TestParamInfo<LevelLayout>& info) {
                           // Names the cases Level1 to Level3 in the test list; GoogleTest allows
                           // only letters, digits and underscores here.
                           return "Level" + std::to_string(info.param.level);
                         });

TEST_F(FieldLayoutTest, TheGradientColoursTheFirstTwentyOneTilesAndTheRestTakeItsEnd) {
  layout->FixTransforms(2);
  const std::vector<PostLevelGroundMult*> tiles = Tiles();
  ASSERT_EQ(tiles.size(), 70u);
  // Colours are read from each renderer's property block, which lets tiles differ in colour
  // without needing a material each.
  const auto colourOf = [&](int mult, const char* property) {
    return tiles[static_cast<std::size_t>(mult - 1)]->GetComponent<engine::MeshRenderer>()->GetPropertyBlock().GetColor(property);
  };
  struct Expected {
    int mult;
    Rgba color;
  };
  // Tile m takes the gradient at (m - 1) / 20: tile 1 at 0, tile 11 at 0.5, tile 21 at 1. Tile 22
  // would be at 1.05 and is held at the end, like those after it.
  for (const Expected& e : {Expected{1, kGreen}, Expected{11, kYellow}, Expected{21, kGold}, Expected{22, kGold},
                            Expected{70, kGold}}) {
    SCOPED_TRACE("tile " + std::to_string(e.mult));
    EXPECT_TRUE(engine::NearlyEqual(colourOf(e.mult, engine::ShaderProperty::kColor), e.color));
    EXPECT_TRUE(engine::NearlyEqual(colourOf(e.mult, engine::ShaderProperty::kColorDim), e.color));
  }
  // Half-way between the first stop and the middle one.
  EXPECT_TRUE(engine::NearlyEqual(colourOf(6, engine::ShaderProperty::kColor), Rgba{0.5f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(FieldLayoutTest, ALevelOutsideOneToThreeLeavesTheFieldAsAuthoredAndBuildsNoTiles) {
  // Copied before the loop, so each bad level is compared with the field as built and not with
  // what the previous level left.
  const Vec3 surfaceScale = field.surface->transform().localScale;
  const Vec3 zonePosition = field.farTouchdown->transform().localPosition;
  for (int level : {0, 4, -1}) {
    SCOPED_TRACE("level " + std::to_string(level));
    layout->FixTransforms(level);
    EXPECT_EQ(field.surface->transform().localScale, surfaceScale);
    EXPECT_EQ(field.farTouchdown->transform().localPosition, zonePosition);
    EXPECT_TRUE(layout->PostLevelTiles().empty());
    EXPECT_FALSE(field.numbersParent->GetChild(0)->gameObject().ActiveSelf());
    EXPECT_EQ(CountEvents("FieldLaidOut"), 0);
  }
  // The scene is searched as well as the list, which would catch tiles that were created but never
  // listed.
  EXPECT_EQ(scene().FindObjectsOfType<PostLevelGroundMult>(true).size(), 0u);
}

TEST_F(FieldLayoutTest, LayingTheFieldOutAgainReplacesTheRowOfTiles) {
  layout->FixTransforms(1);
  layout->FixTransforms(3);
  // The frame lets the first row leave the scene; a leftover row would make the count 140.
  StepFrames(1);
  EXPECT_EQ(scene().FindObjectsOfType<PostLevelGroundMult>(true).size(), 70u);
  ASSERT_EQ(layout->PostLevelTiles().size(), 70u);
  // Measured from level 3's zone, at 99.1; a row still placed for level 1 would begin at 59.1.
  EXPECT_NEAR(layout->PostLevelTiles()[0]->transform().localPosition.z, 84.0f + 15.1f, 1e-3f);
}

TEST_F(FieldLayoutTest, TilesStayHiddenUntilRevealedAndReportOnlyTheirFirstShowing) {
  layout->FixTransforms(1);
  StepFrames(1);
  const std::vector<PostLevelGroundMult*> tiles = Tiles();
  ASSERT_EQ(tiles.size(), 70u);
  for (PostLevelGroundMult* tile : tiles) {
    // Hiding switches off the renderer and the label separately and leaves the object active, so
    // its collider keeps working.
    EXPECT_FALSE(tile->GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_FALSE(tile->GetComponentInChildren<engine::TextMesh>(true)->Enabled());
    EXPECT_TRUE(tile->GetComponent<engine::BoxCollider>()->IsActiveAndEnabled());  // the boss's rays still find it
  }

  // Called twice on purpose: the second call must change nothing and send no second event. Index 6
  // is the tile with multiplier 7.
  tiles[6]->EnableRendering();
  tiles[6]->EnableRendering();
  EXPECT_TRUE(tiles[6]->GetComponent<engine::MeshRenderer>()->IsActiveAndEnabled());
  EXPECT_TRUE(tiles[6]->GetComponentInChildren<engine::TextMesh>(true)->IsActiveAndEnabled());
  EXPECT_FALSE(tiles[5]->GetComponent<engine::MeshRenderer>()->Enabled());
  EXPECT_FALSE(tiles[7]->GetComponent<engine::MeshRenderer>()->Enabled());
  EXPECT_EQ(CountEvents("TileRevealed"), 1);
  EXPECT_EQ((*LastEvent("TileRevealed"))["mult"], 7);
}

TEST_F(FieldLayoutTest, RaysFromAboveFindTheTurfTheFarZoneItselfAndTheHiddenTiles) {
  layout->FixTransforms(3);
  const std::uint32_t ground = scene().LayerMask({"Ground"});
  // On level 3 the turf runs from z = -5 to 75. The points below fall on either side of it: -14 is
  // behind the start line, and 76 is one unit past the far edge.
  EXPECT_EQ(HitFromAbove(3.0f, 20.0f, ground), field.surface);
  EXPECT_EQ(HitFromAbove(-10.0f, -14.0f, ground), field.nearTouchdown);
  // The finger's goal: the zone's own object at its new place; on every layer too, once the
  // trigger volume above it is ignored.
  EXPECT_EQ(HitFromAbove(5.0f, 84.0f, ground), field.farTouchdown);
  EXPECT_EQ(HitFromAbove(-18.0f, 76.0f, ground), field.farTouchdown);
  auto ignoringTriggers = engine::Raycast(scene(), engine::Ray{{0.0f, 50.0f, 84.0f}, {0.0f, -1.0f, 0.0f}}, 100.0f,
                                          engine::kAllLayers, engine::QueryTriggers::Ignore);
  ASSERT_TRUE(ignoringTriggers);
  EXPECT_EQ(ignoringTriggers->gameObject(), field.farTouchdown);

  // The trigger for the touchdown is a tagged volume off the ground layer.
  EXPECT_EQ(field.winTrigger->tag, "WinTrigger");
  EXPECT_TRUE(field.winTrigger->GetComponent<engine::BoxCollider>()->isTrigger);
  // A mask has one bit per layer. With the trigger's bit clear, rays on the ground layer pass
  // through the volume and reach the zone beneath it.
  EXPECT_EQ(ground & (1u << field.winTrigger->layer), 0u);

  const std::vector<PostLevelGroundMult*> tiles = Tiles();
  // The world position is needed because the ray is cast in world space.
  const float firstTileZ = tiles[0]->transform().Position().z;
  EXPECT_EQ(HitFromAbove(0.0f, firstTileZ, scene().LayerMask({"Tiles"})), &tiles[0]->gameObject());
  EXPECT_EQ(HitFromAbove(0.0f, tiles[69]->transform().Position().z, scene().LayerMask({"Tiles"})), &tiles[69]->gameObject());
  EXPECT_EQ(HitFromAbove(0.0f, firstTileZ, ground), nullptr);  // the tiles lie beyond the ground
}

TEST_F(FieldLayoutTest, TheTurfHasTwoGreensPerSectionAndALineWhereSectionsMeet) {
  const auto texture = field.surfaceMaterial->GetTexture(engine::ShaderProperty::kMainTex);
  ASSERT_TRUE(texture);
  // Texture scales of 4 to 8 give copies only if the texture repeats; clamped, its edge pixels
  // would smear along the field.
  ASSERT_TRUE(texture->repeat);
  const int middleRow = texture->Height() / 2;
  // The first and last columns meet where two copies join, so the line between sections is made of
  // both edges. The middle row keeps these samples clear of the sideline, which is read from row
  // 0.
  const Rgba line = texture->GetPixel(0, middleRow);
  const Rgba lineAtTheOtherEnd = texture->GetPixel(texture->Width() - 1, middleRow);
  // A quarter and three quarters of the width are the centres of the two mown halves, well away
  // from the lines.
  const Rgba firstHalf = texture->GetPixel(texture->Width() / 4, middleRow);
  const Rgba secondHalf = texture->GetPixel(3 * texture->Width() / 4, middleRow);
  const Rgba sideline = texture->GetPixel(texture->Width() / 4, 0);
  // High red together with high green tells the line from grass, whose green must exceed its red
  // by more than 0.2.
  EXPECT_GT(line.g, 0.9f);
  EXPECT_GT(line.r, 0.9f);
  EXPECT_TRUE(engine::NearlyEqual(line, lineAtTheOtherEnd, 0.02f));
  EXPECT_TRUE(engine::NearlyEqual(line, sideline, 0.02f));
  EXPECT_GT(firstHalf.g, firstHalf.r + 0.2f);  // grass is green
  EXPECT_GT(secondHalf.g, secondHalf.r + 0.2f);
  EXPECT_GT(firstHalf.g - secondHalf.g, 0.05f);  // and mown in two shades
}

TEST_F(FieldLayoutTest, AMissingValueNamesTheFileAndTheKey) {
  // The constructor has already built a field from the complete values; this edits the fixture's
  // copy and builds again from it.
  json["field"]["numbers"].erase("size");
  const content::Tuning root(json, arena_tests::kTuningFileName);
  try {
    content::BuildField(scene(), root.Child("field"), root.Child("tiles"));
    // Reached when nothing was thrown. An exception of another type is not caught here and fails
    // the test as well.
    FAIL() << "a missing size was accepted";
  } catch (const content::TuningError& error) {
    EXPECT_NE(std::string(error.what()).find("content/level.json"), std::string::npos);
    // The key is the full dotted path from the root, in quotes, so each Child has to carry its
    // parents' names along.
    EXPECT_NE(std::string(error.what()).find("\"field.numbers.size\""), std::string::npos);
  }
}

}  // namespace
