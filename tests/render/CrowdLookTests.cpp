// The crowd as the stadium's stand template draws it: every spectator of every stand shows in
// the colours its stand gave its head and body, where its head and body are, also after its row
// has jumped; the stands of one template draw all their rows at once.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelScene.h"
#include "content/Tuning.h"
#include "content/stadium/StandTemplate.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "game/arena/EnvSpectators.h"
#include "game/arena/VfxManager.h"
#include "render/RenderFixture.h"

namespace render_tests {
namespace {

using engine::Rgba;
using engine::Vec3;

constexpr float kShadeOfColor = EnvSpectators::kShadeOfColor;

/// Whether the pixel shows `colour` lit or in shade (the crowd's two bands), a few steps out.
::testing::AssertionResult ShowsInEitherBand(const Frame& frame, int x, int y, Rgba colour) {
  const Rgba shade{colour.r * kShadeOfColor, colour.g * kShadeOfColor, colour.b * kShadeOfColor, 1.0f};
  if (PixelNear(frame, x, y, ToRgb8(colour), 8)) return ::testing::AssertionSuccess();
  return PixelNear(frame, x, y, ToRgb8(shade), 8);
}

class CrowdLookTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    json = nlohmann::json::parse(content::EmbeddedLevelJson());
    const content::StandLook look = content::ReadStandLook(content::Tuning(json, "content/level.json").Child("stadium"));
    scene().Build([&] { scene().CreateObject("VfxManager")->AddComponent<VfxManager>(); });
    content::StandShape shape;
    shape.length = 12.0f;
    shape.frontX = -4.0f;
    stand = content::MakeStandTemplate("Stand", look, shape);
    // Two stands side by side, turned a quarter so that their fronts (local -x) face the camera.
    for (int i = 0; i < 2; ++i) {
      stands.push_back(scene().Instantiate(stand, nullptr, Vec3(-7.0f + 14.0f * static_cast<float>(i), 0.0f, 0.0f),
                                           engine::AngleAxis(-90.0f, {0.0f, 1.0f, 0.0f})));
    }
    SpawnCamera(Vec3(0.0f, 6.0f, -45.0f), Vec3(0.0f, 2.5f, 0.0f), Rgba::FromBytes(30, 60, 120));
  }

  /// Each spectator's part named `name` of the first row of `standObject`, in seat order.
  static std::vector<engine::MeshRenderer*> FirstRow(engine::GameObject& standObject, const char* name) {
    std::vector<engine::MeshRenderer*> parts;
    for (engine::Transform* row : standObject.transform().Children()) {
      if (row->gameObject().name != EnvSpectators::kRowName) continue;
      for (engine::Transform* piece : row->Children()) {
        if (piece->gameObject().name == name) parts.push_back(piece->gameObject().GetComponent<engine::MeshRenderer>());
      }
      break;
    }
    return parts;
  }

  std::pair<int, int> Pixel(Vec3 world) {
    const Vec3 p = engine::Camera::Main(scene())->WorldToScreenPoint(world);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  nlohmann::json json;
  engine::ObjectTemplate stand;
  std::vector<engine::GameObject*> stands;
};

TEST_F(CrowdLookTest, EverySpectatorShowsItsOwnHeadAndBodyColourWhereItSitsInEveryStand) {
  const Frame frame = DrawFrame();
  int probed = 0;
  for (std::size_t s = 0; s < stands.size(); ++s) {
    for (const char* part : {EnvSpectators::kHeadName, EnvSpectators::kBodyName}) {
      for (engine::MeshRenderer* piece : FirstRow(*stands[s], part)) {
        const Vec3 at = piece->transform().Position();
        if (std::abs(at.x) > 10.0f) continue;  // the outer seats lie off the picture's sides
        const auto [x, y] = Pixel(at);
        EXPECT_TRUE(ShowsInEitherBand(frame, x, y, piece->GetPropertyBlock().GetColor(engine::ShaderProperty::kColorDimSteps)))
            << "stand " << s << ", " << part << " at x " << at.x;
        ++probed;
      }
    }
  }
  EXPECT_GT(probed, 20);

  // Both stands' rows, heads and bodies: one draw of the crowd for the whole template.
  const int withCrowd = Renderer().LastFrameCounts().drawCalls;
  for (engine::MeshRenderer* renderer : scene().FindObjectsOfType<engine::MeshRenderer>()) {
    if (renderer->gameObject().name == "CrowdRow") renderer->drawn = false;
  }
  DrawFrame();
  EXPECT_EQ(withCrowd - Renderer().LastFrameCounts().drawCalls, 1);
}

TEST_F(CrowdLookTest, AJumpingRowCarriesItsSpectatorsWithIt) {
  engine::Transform* row = nullptr;
  for (engine::Transform* child : stands[0]->transform().Children()) {
    if (child->gameObject().name == EnvSpectators::kRowName) {
      row = child;
      break;
    }
  }
  ASSERT_NE(row, nullptr);
  engine::MeshRenderer* head = FirstRow(*stands[0], EnvSpectators::kHeadName)[4];
  const Vec3 before = head->transform().Position();
  row->localPosition.y += 1.0f;  // as the jump writes it
  const Vec3 after = head->transform().Position();
  ASSERT_NEAR(after.y - before.y, 1.0f, 1e-4f);

  const Frame frame = DrawFrame();
  const auto [x, y] = Pixel(after);
  EXPECT_TRUE(ShowsInEitherBand(frame, x, y, head->GetPropertyBlock().GetColor(engine::ShaderProperty::kColorDimSteps)));
}

}  // namespace
}  // namespace render_tests
