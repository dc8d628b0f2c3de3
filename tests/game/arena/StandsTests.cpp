// A stand set placed around the near touchdown zone: how many stands each level gets, where and
// how they are turned, and how each stand colours its spectators and hands its rows to the crowd.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/GameEvents.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/ShaderProperty.h"
#include "game/arena/EnvPlatfroms.h"
#include "game/arena/EnvSpectators.h"
#include "game/arena/EnvWinAnimation.h"
#include "game/arena/SpectatorSeats.h"
#include "game/arena/VfxManager.h"
#include "support/SceneFixture.h"

namespace {

using engine::Rgba;
using engine::Vec3;

const Rgba kPale{0.95f, 0.8f, 0.7f, 1.0f};
const Rgba kDark{0.35f, 0.22f, 0.15f, 1.0f};
const Rgba kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const Rgba kRed{1.0f, 0.0f, 0.0f, 1.0f};

bool Same(Rgba a, Rgba b) { return engine::NearlyEqual(a, b); }
/// As a colour sheet keeps it: a byte per channel.
bool SameOnSheet(Rgba a, Rgba b) {
  const float step = 1.0f / 255.0f;
  return std::abs(a.r - b.r) <= step && std::abs(a.g - b.g) <= step && std::abs(a.b - b.b) <= step && std::abs(a.a - b.a) <= step;
}

/// A stand with one row of three spectators, one spectator whose head is misnamed "Head", an
/// inactive "head", and (with `withRow` false) the spectators straight under the stand.
engine::ObjectTemplate StandTemplate(bool withRow = true) {
  auto mesh = engine::MakeBoxMesh();
  auto material = engine::Material::Toon("Crowd", {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.8f, 0.8f, 0.8f, 1});
  engine::ObjectTemplate stand;
  stand.name = "Stand";
  stand.build = [=](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
    engine::GameObject* root = scene.CreateObject("Stand", parent);
    engine::Transform* seats = withRow ? &scene.CreateObject("RowSpec", &root->transform())->transform() : &root->transform();
    const auto add = [&](const char* name) {
      engine::GameObject* part = scene.CreateObject(name, seats);
      auto* renderer = part->AddComponent<engine::MeshRenderer>();
      renderer->mesh = mesh;
      renderer->material = material;
      return part;
    };
    for (int i = 0; i < 3; ++i) {
      add("body");
      add("head");
    }
    add("body");
    add("Head");
    add("head")->SetActive(false);
    auto* spectators = root->AddComponent<EnvSpectators>();
    spectators->SkinColors = {kPale, kDark};
    spectators->BodyColors = engine::ColorGradient({{0.0f, kBlue}, {1.0f, kRed}});
    return *root;
  };
  return stand;
}

/// A stand of two rows of three spectators each, as a "head" and a "body" renderer per spectator
/// or (`asData`) as the rows' SpectatorSeats, with a colour sheet.
engine::ObjectTemplate TwoRowStand(bool asData, std::shared_ptr<engine::Texture> sheet) {
  engine::ObjectTemplate stand;
  stand.name = "Stand";
  stand.build = [=](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
    engine::GameObject* root = scene.CreateObject("Stand", parent);
    for (int row = 0; row < 2; ++row) {
      engine::GameObject* rowObject = scene.CreateObject("RowSpec", &root->transform());
      if (asData) {
        auto* seats = scene.CreateObject("Crowd", &rowObject->transform())->AddComponent<SpectatorSeats>();
        seats->count = 3;
      } else {
        for (int seat = 0; seat < 3; ++seat) {
          for (const char* name : {"body", "head"}) scene.CreateObject(name, &rowObject->transform())->AddComponent<engine::MeshRenderer>();
        }
      }
    }
    auto* spectators = root->AddComponent<EnvSpectators>();
    spectators->SkinColors = {kPale, kDark, kBlue};
    spectators->BodyColors = engine::ColorGradient({{0.0f, kBlue}, {1.0f, kRed}});
    spectators->ColorSheet = sheet;
    return *root;
  };
  return stand;
}

class StandsTest : public testing_support::SceneFixture {
 protected:
  StandsTest() {
    listener = engine::GameEvents::AddListener([this](std::string_view name, const engine::GameEvents::Fields& fields) {
      if (name == "StandsPlaced") placed.push_back(fields);
    });
    zone = &scene().CreateObject("TouchDown_Orange")->transform();
    zone->SetPosition({0.0f, 0.0f, -40.0f});
  }
  ~StandsTest() override { engine::GameEvents::RemoveListener(listener); }

  EnvPlatfroms* Set(const char* name, float extraOffset = 0.0f, float extraHeight = 0.0f) {
    EnvPlatfroms* set = nullptr;
    scene().Build([&] {
      set = scene().CreateObject(name)->AddComponent<EnvPlatfroms>();
      set->ExtraOffset = extraOffset;
      set->ExtraHeight = extraHeight;
      set->PlatfromA = StandTemplate();
      set->PlatfromB = StandTemplate();
      set->HeightSpace = 12.0f;
      set->WidthSize = 2.5f;
      set->WidthSpace = 9.0f;
    });
    return set;
  }
  /// The set's live stands in placement order: right side, left side, end row.
  static std::vector<engine::Transform*> Stands(const EnvPlatfroms& set) {
    std::vector<engine::Transform*> stands;
    for (engine::Transform* child : set.transform().Children()) {
      if (!child->gameObject().IsBeingDestroyed()) stands.push_back(child);
    }
    return stands;
  }

  engine::Transform* zone = nullptr;
  std::vector<engine::GameEvents::Fields> placed;
  engine::GameEvents::ListenerId listener = 0;
};

TEST_F(StandsTest, SideStandsFollowTheSectionsAndTheEndRowItsAuthoredCountForEverySet) {
  struct Case {
    int sections;
    int sidePerSide;
  };
  // Four sections get four side stands, not three; a fractional end count rounds up (2.5: 3).
  const Case cases[] = {{4, 4}, {6, 5}, {8, 7}, {1, 0}, {2, 1}};
  EnvPlatfroms* front = Set("FrontPlatforms");
  EnvPlatfroms* back = Set("BackPlatforms", 8.0f, 3.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sections) + " sections");
    placed.clear();
    for (EnvPlatfroms* set : {front, back}) {
      set->PlaceSpectators(c.sections, zone, nullptr);
      EXPECT_EQ(set->HeightSize, static_cast<float>(c.sidePerSide));
      // Placing again replaces the stands of the last layout.
      EXPECT_EQ(Stands(*set).size(), static_cast<std::size_t>(2 * c.sidePerSide + 3));
    }
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0], (engine::GameEvents::Fields{{"set", "FrontPlatforms"}, {"side", c.sidePerSide}, {"end", 3}}));
    EXPECT_EQ(placed[1], (engine::GameEvents::Fields{{"set", "BackPlatforms"}, {"side", c.sidePerSide}, {"end", 3}}));
    StepFrames(1);  // the replaced stands go at the end of the frame
  }
}

TEST_F(StandsTest, StandsLineBothSidesFromTheNearZoneAndTheEndRowRunsBehindItFromTheLeft) {
  // An extra offset of 5 and a height of 2, the near zone at (0, 0, -40).
  EnvPlatfroms* set = Set("FrontPlatforms", 5.0f, 2.0f);
  set->PlaceSpectators(4, zone, nullptr);
  const std::vector<engine::Transform*> stands = Stands(*set);
  ASSERT_EQ(stands.size(), 11u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("side stand " + std::to_string(i));
    const engine::Transform& right = *stands[static_cast<std::size_t>(i)];
    const engine::Transform& left = *stands[static_cast<std::size_t>(4 + i)];
    EXPECT_EQ(right.Parent(), &set->transform());
    EXPECT_NEAR(glm::distance(right.Position(), Vec3(35.0f, 2.0f, -40.0f + 12.0f * i)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(left.Position(), Vec3(-35.0f, 2.0f, -40.0f + 12.0f * i)), 0.0f, 1e-4f);
    // Unturned on the right; half a turn on the left, so both face the field.
    EXPECT_NEAR(glm::distance(right.Right(), Vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(left.Right(), Vec3(-1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("end stand " + std::to_string(i));
    const engine::Transform& end = *stands[static_cast<std::size_t>(8 + i)];
    EXPECT_NEAR(glm::distance(end.Position(), Vec3(-20.0f + 9.0f * i, 2.0f, -60.0f)), 0.0f, 1e-4f);
    // A quarter turn: its front (local -x) looks up the field.
    EXPECT_NEAR(glm::distance(end.TransformDirection({-1.0f, 0.0f, 0.0f}), Vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-4f);
  }
}

TEST_F(StandsTest, HeadsTakeSkinColoursBodiesTeamColoursAndEveryRowJoinsTheCrowd) {
  EnvPlatfroms* set = Set("FrontPlatforms");
  set->WidthSize = 0.0f;
  set->PlaceSpectators(2, zone, nullptr);  // one stand on each side
  ASSERT_EQ(Stands(*set).size(), 2u);

  std::vector<Rgba> bodyColours;
  bool sawPale = false;
  bool sawDark = false;
  for (engine::Transform* stand : Stands(*set)) {
    auto* spectators = stand->gameObject().GetComponent<EnvSpectators>();
    ASSERT_NE(spectators, nullptr);
    ASSERT_EQ(spectators->HeadRenderers().size(), 3u);  // not "Head", not the inactive one
    ASSERT_EQ(spectators->BodyRenderers().size(), 4u);
    for (const auto& head : spectators->HeadRenderers()) {
      const Rgba skin = head->GetPropertyBlock().GetColor(engine::ShaderProperty::kColorDimSteps);
      EXPECT_TRUE(Same(skin, kPale) || Same(skin, kDark));
      sawPale |= Same(skin, kPale);
      sawDark |= Same(skin, kDark);
    }
    EXPECT_TRUE(Same(spectators->MyHeadColor, spectators->HeadRenderers().back()->GetPropertyBlock().GetColor(
                                                   engine::ShaderProperty::kColorDimSteps)));
    for (const auto& body : spectators->BodyRenderers()) {
      const Rgba colour = body->GetPropertyBlock().GetColor(engine::ShaderProperty::kColorDimSteps);
      // On the blue-to-red gradient, and lit the same colour.
      EXPECT_NEAR(colour.r + colour.b, 1.0f, 1e-4f);
      EXPECT_FLOAT_EQ(colour.g, 0.0f);
      EXPECT_TRUE(Same(body->EffectiveColor(engine::ShaderProperty::kColor), colour));
      bodyColours.push_back(colour);
    }
    for (engine::MeshRenderer* renderer : stand->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
      if (renderer->gameObject().name == "Head" || !renderer->gameObject().ActiveSelf()) {
        EXPECT_FALSE(renderer->HasPropertyBlock()) << renderer->gameObject().name;
      }
    }
  }
  EXPECT_TRUE(sawPale && sawDark);  // picked, not the first colour every time
  EXPECT_TRUE(std::any_of(bodyColours.begin(), bodyColours.end(),
                          [&](Rgba colour) { return !Same(colour, bodyColours.front()); }));

  const auto& rows = VfxManager::Instance()->Spectators();
  ASSERT_EQ(rows.size(), 2u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_TRUE(rows[i]);
    EXPECT_EQ(rows[i]->gameObject().name, "RowSpec");
    EXPECT_EQ(rows[i]->transform().Parent(), Stands(*set)[i]);
  }
}

TEST_F(StandsTest, AStandWithoutRowsIsColouredButNeverJumps) {
  EnvPlatfroms* set = Set("FrontPlatforms");
  set->PlatfromA = StandTemplate(/*withRow=*/false);
  set->WidthSize = 0.0f;
  set->PlaceSpectators(2, zone, nullptr);
  for (engine::Transform* stand : Stands(*set)) {
    auto* spectators = stand->gameObject().GetComponent<EnvSpectators>();
    ASSERT_EQ(spectators->HeadRenderers().size(), 3u);
    EXPECT_TRUE(spectators->HeadRenderers().front()->HasPropertyBlock());
  }
  EXPECT_TRUE(VfxManager::Instance()->Spectators().empty());
}

TEST_F(StandsTest, SpectatorsKeptAsDataTakeTheColoursTheirRenderersWouldHaveTaken) {
  // The same stand twice from the same seed: once a renderer per head and body, once its rows'
  // seats as data. Every spectator gets the same colours, on the seats and on the sheet (in the
  // place the renderers' colours would take there).
  struct Made {
    std::vector<Rgba> heads, bodies, sheetHeads, sheetBodies;  // the sheet's from the data stand only
  };
  const auto make = [&](bool asData) {
    runtime.random.Seed(7);
    auto sheet = std::make_shared<engine::Texture>(3, 4, Rgba{0.0f, 0.0f, 0.0f, 1.0f});
    engine::GameObject* stand = nullptr;
    scene().Build([&] { stand = scene().Instantiate(TwoRowStand(asData, sheet)); });
    Made made;
    for (int row = 0; row < 2; ++row) {
      for (int seat = 0; seat < 3; ++seat) {
        made.sheetBodies.push_back(sheet->GetPixel(seat, 2 * row));
        made.sheetHeads.push_back(sheet->GetPixel(seat, 2 * row + 1));
      }
    }
    auto* spectators = stand->GetComponent<EnvSpectators>();
    if (asData) {
      EXPECT_TRUE(spectators->HeadRenderers().empty());
      for (SpectatorSeats* seats : stand->GetComponentsInChildren<SpectatorSeats>()) {
        made.heads.insert(made.heads.end(), seats->headColors.begin(), seats->headColors.end());
        made.bodies.insert(made.bodies.end(), seats->bodyColors.begin(), seats->bodyColors.end());
      }
    } else {
      for (const auto& head : spectators->HeadRenderers()) made.heads.push_back(head->GetPropertyBlock().GetColor(engine::ShaderProperty::kColorDimSteps));
      for (const auto& body : spectators->BodyRenderers()) made.bodies.push_back(body->GetPropertyBlock().GetColor(engine::ShaderProperty::kColorDimSteps));
    }
    made.heads.push_back(spectators->MyHeadColor);
    return made;
  };
  const Made renderers = make(false);
  const Made data = make(true);
  ASSERT_EQ(renderers.heads.size(), 7u);  // six heads and the last one's colour
  ASSERT_EQ(renderers.bodies.size(), 6u);
  ASSERT_EQ(data.heads.size(), renderers.heads.size());
  ASSERT_EQ(data.bodies.size(), renderers.bodies.size());
  for (std::size_t i = 0; i < renderers.heads.size(); ++i) EXPECT_TRUE(Same(data.heads[i], renderers.heads[i])) << "head " << i;
  for (std::size_t i = 0; i < renderers.bodies.size(); ++i) EXPECT_TRUE(Same(data.bodies[i], renderers.bodies[i])) << "body " << i;
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_TRUE(SameOnSheet(data.sheetHeads[i], renderers.heads[i])) << "sheet head " << i;
    EXPECT_TRUE(SameOnSheet(data.sheetBodies[i], renderers.bodies[i])) << "sheet body " << i;
  }
  EXPECT_TRUE(std::any_of(data.heads.begin(), data.heads.end(), [&](Rgba c) { return !Same(c, data.heads.front()); }));
  EXPECT_EQ(VfxManager::Instance()->Spectators().size(), 4u) << "both stands' rows jump";
}

}  // namespace
