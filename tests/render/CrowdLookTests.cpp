// The crowd as the stadium's stand template draws it: every spectator of every stand (a seat of
// its row's data) shows in the colours its stand gave its head and body, where its head and body
// are, also after its row has jumped; the stands of one template draw all their rows at once.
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
#include "game/arena/SpectatorSeats.h"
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

  /// The seats of the first row of `standObject`.
  static SpectatorSeats& FirstRow(engine::GameObject& standObject) {
    SpectatorSeats* seats = nullptr;
    for (engine::Transform* row : standObject.transform().Children()) {
      if (row->gameObject().name != EnvSpectators::kRowName) continue;
      seats = row->gameObject().GetComponentInChildren<SpectatorSeats>();
      break;
    }
    EXPECT_NE(seats, nullptr);
    return *seats;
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
    const SpectatorSeats& seats = FirstRow(*stands[s]);
    ASSERT_EQ(seats.headColors.size(), static_cast<std::size_t>(seats.count));
    for (int seat = 0; seat < seats.count; ++seat) {
      for (bool head : {true, false}) {
        const Vec3 at = head ? seats.HeadPosition(seat) : seats.BodyPosition(seat);
        if (std::abs(at.x) > 10.0f) continue;  // the outer seats lie off the picture's sides
        const auto [x, y] = Pixel(at);
        const auto index = static_cast<std::size_t>(seat);
        EXPECT_TRUE(ShowsInEitherBand(frame, x, y, head ? seats.headColors[index] : seats.bodyColors[index]))
            << "stand " << s << ", " << (head ? "head" : "body") << " at x " << at.x;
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
  const SpectatorSeats& seats = FirstRow(*stands[0]);
  const Vec3 before = seats.HeadPosition(4);
  row->localPosition.y += 1.0f;  // as the jump writes it
  const Vec3 after = seats.HeadPosition(4);
  ASSERT_NEAR(after.y - before.y, 1.0f, 1e-4f);

  const Frame frame = DrawFrame();
  const auto [x, y] = Pixel(after);
  EXPECT_TRUE(ShowsInEitherBand(frame, x, y, seats.headColors[4]));
}

}  // namespace
}  // namespace render_tests
