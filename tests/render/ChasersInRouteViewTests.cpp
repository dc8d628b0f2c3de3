// Every chaser of every level in the route view, as the player plans his route: at the start and
// on every frame while a finger draws up the middle to the far zone (the view following it), a
// chaser on the screen stands wholly inside its sides with the whole square he may be placed in,
// and at least half of his sight ring lies between them, so the ring can be read. Every chaser
// is seen whole at some moment of the drawing. At both phone sizes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "content/LevelScene.h"
#include "content/ScriptTargets.h"
#include "game/ai/AiBrain.h"
#include "game/ai/AiFieldOfView.h"
#include "render/FramingProbe.h"

namespace render_tests {
namespace {

using engine::Vec3;

constexpr float kChaserHalfWidth = 0.5f;  // world units beside his spot that his figure takes
constexpr int kRingSamples = 72;

struct ViewCase {
  int level, width, height;
};

class ChasersInRouteView : public LevelLookTest, public ::testing::WithParamInterface<ViewCase> {
 protected:
  struct Chaser {
    AiFieldOfView* sight = nullptr;
    engine::Vec2 square{0.0f};  // the authored spot, the middle of his placement square
    float half = 0.0f;          // half the square's side
    bool seenWhole = false;
    float nearestSide = 1e9f;     // pixels from a corner of his square (his figure beside it) to the nearer side; < 0 outside
    float leastRingShare = 1.0f;  // of his sight ring, inside the sides, while he is on the screen
  };

  void SetUp() override {
    LevelLookTest::SetUp();
    LoadLevel(GetParam().level, GetParam().width, GetParam().height);
    StepFrames(3);
    if (GetParam().level == 1) TapScreen(static_cast<float>(width_) / 2.0f, static_cast<float>(height_) * 0.35f);
    StepFrames(5);
    const auto roster = nlohmann::json::parse(content::EmbeddedLevelJson())["chase"]["levels"][GetParam().level - 1];
    for (AiBrain* brain : scene().FindObjectsOfType<AiBrain>()) {
      const nlohmann::json& authored = roster.at(static_cast<std::size_t>(brain->RosterId()));
      chasers.push_back({brain->gameObject().GetComponent<AiFieldOfView>(),
                         {authored["at"][0].get<float>(), authored["at"][1].get<float>()},
                         authored["randomPlacementCubeSize"].get<float>() / 2.0f});
    }
  }

  bool OnRows(Vec3 p) const { return p.z > 0.0f && p.y >= 0.0f && p.y <= static_cast<float>(height_); }
  bool InsideSides(Vec3 p) const { return p.z > 0.0f && p.x >= 0.0f && p.x <= static_cast<float>(width_); }

  /// Measures every chaser on the current frame, keeping the worst of each.
  void MeasureChasers() {
    const float surface = content::FieldSurfaceY();
    for (Chaser& chaser : chasers) {
      bool wholeOnScreen = true;
      for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
          const Vec3 corner = Screen({chaser.square.x + sx * (chaser.half + kChaserHalfWidth), surface,
                                      chaser.square.y + sz * chaser.half});
          wholeOnScreen = wholeOnScreen && OnRows(corner) && InsideSides(corner);
          if (OnRows(corner)) {
            chaser.nearestSide = std::min({chaser.nearestSide, corner.x, static_cast<float>(width_) - corner.x});
          }
        }
      }
      chaser.seenWhole = chaser.seenWhole || wholeOnScreen;
      const Vec3 at = chaser.sight->transform().Position();
      if (!OnRows(Screen({at.x, surface, at.z}))) continue;
      int inside = 0;
      for (int i = 0; i < kRingSamples; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kRingSamples;
        const float reach = chaser.sight->SightRange;
        inside += InsideSides(Screen({at.x + reach * std::cos(angle), surface, at.z + reach * std::sin(angle)}));
      }
      chaser.leastRingShare = std::min(chaser.leastRingShare, static_cast<float>(inside) / kRingSamples);
    }
  }

  std::vector<Chaser> chasers;
};

TEST_P(ChasersInRouteView, EachChaserHisSquareAndHalfHisRingStayInsideTheSidesWhileTheRouteIsDrawn) {
  ASSERT_FALSE(chasers.empty());
  KeepFrame(DrawFrame(width_, height_), "chasers_in_view_l" + std::to_string(GetParam().level) + "_" + std::to_string(width_));
  MeasureChasers();
  const std::optional<Vec3> from = content::FindScriptTarget(scene(), "runner");
  const std::optional<Vec3> to = content::FindScriptTarget(scene(), "touchdown");
  ASSERT_TRUE(from && to);
  // About as fast as a player's finger: 40 frames for ten units of field.
  const int frames = static_cast<int>((to->z - from->z) * 4.0f);
  DrawRoute({{0.0f, from->z}, {0.0f, to->z}}, frames, false, [&] { MeasureChasers(); });
  for (int i = 0; i < 90; ++i) {  // the finger rests in the zone while the view catches up
    FingerAt(engine::TouchPhase::Stationary, 0.0f, to->z);
    MeasureChasers();
  }
  for (const Chaser& chaser : chasers) {
    std::ostringstream who;
    who << "the chaser of the square at (" << chaser.square.x << ", " << chaser.square.y << ")";
    EXPECT_GE(chaser.nearestSide, 0.0f) << who.str() << " crosses a side of the screen by up to " << -chaser.nearestSide << " px";
    EXPECT_GE(chaser.leastRingShare, 0.5f) << who.str() << " shows too little of his ring";
    EXPECT_TRUE(chaser.seenWhole) << who.str() << " is never wholly on the screen";
    if (std::getenv("ENDZONE_FIGURE_PNG_DIR")) {
      std::printf("level %d %dx%d: square (%g, %g) nearest side %.1f px, ring share %.2f\n", GetParam().level, width_, height_,
                  chaser.square.x, chaser.square.y, chaser.nearestSide, chaser.leastRingShare);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LevelsAndPhones, ChasersInRouteView,
                         ::testing::Values(ViewCase{1, 390, 844}, ViewCase{2, 390, 844}, ViewCase{3, 390, 844},
                                           ViewCase{1, 1080, 2400}, ViewCase{2, 1080, 2400}, ViewCase{3, 1080, 2400}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace render_tests
