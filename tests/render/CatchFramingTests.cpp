// The catch as the player sees it: a careless route straight up the middle of level 2 or 3 runs
// into the first chasers, the runner is thrown and falls, and through the two seconds the lose
// panel shows before the level reloads, his whole body (not only the spot where he was caught)
// stays in the picture; so does a body thrown far sideways. Measured from the scene: the
// figure's vertices projected through the main camera, his shed gear left out.
#include <gtest/gtest.h>

#include "content/ScriptTargets.h"
#include "game/ai/AiBrain.h"
#include "game/core/LevelManager.h"
#include "game/player/PlayerControls.h"
#include "render/FramingProbe.h"

namespace render_tests {
namespace {

constexpr int kReloadFrames = 120;  // two seconds of game time at 60 frames a second

struct CatchCase {
  int level, width, height;
  bool thrownHard;  // the chasers kept away and the runner thrown far sideways, a few steps into his run
};

class CatchFraming : public LevelLookTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(CatchFraming, TheFallenRunnersBodyStaysInThePictureUntilTheReload) {
  LoadLevel(GetParam().level, GetParam().width, GetParam().height);
  StepFrames(3);
  const std::optional<engine::Vec3> from = content::FindScriptTarget(scene(), "runner");
  const std::optional<engine::Vec3> to = content::FindScriptTarget(scene(), "touchdown");
  ASSERT_TRUE(from && to);
  if (GetParam().thrownHard) {
    for (AiBrain* brain : scene().FindObjectsOfType<AiBrain>()) brain->gameObject().SetActive(false);
  }
  DrawRoute({{0.0f, from->z}, {0.0f, 20.0f}, {0.0f, to->z}}, 20);
  if (GetParam().thrownHard) {
    StepFrames(180);  // the blend to the action camera and a second of the run
    scene().FindObjectOfType<PlayerControls>()->PlayerFail({8.0f, 0.0f, 2.0f}, false);
  }
  for (int f = 0; f < 1200 && LevelManager::Instance()->GameRunning; ++f) StepFrames(1);
  ASSERT_FALSE(LevelManager::Instance()->GameRunning) << "caught";

  // Up to the reload, clear of every edge by a twentieth of the screen's width.
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const int loads = runtime.scenes.LoadCount();
  float worst = 1e9f;
  int worstFrame = -1, watched = 0;
  for (int f = 0; f < kReloadFrames + 10; ++f) {
    StepFrames(1);
    if (runtime.scenes.LoadCount() != loads) break;
    ++watched;
    const ScreenBox body = RunnerBounds();
    ASSERT_FALSE(body.Empty()) << "frame " << f << " after the catch";
    const float inside = std::min({body.left, w - body.right, body.bottom, h - body.top});
    if (inside < worst) worstFrame = f;
    worst = std::min(worst, inside);
    if (f == 60) {
      KeepFrame(DrawFrame(width_, height_), "caught_l" + std::to_string(GetParam().level) + "_" + std::to_string(width_) +
                                                (GetParam().thrownHard ? "_thrown" : ""));
    }
  }
  EXPECT_GE(watched, kReloadFrames - 5) << "the lose panel's two seconds";
  EXPECT_GE(worst, 0.05f * w) << "closest to an edge on frame " << worstFrame << " after the catch";
}

INSTANTIATE_TEST_SUITE_P(LevelsAndPhones, CatchFraming,
                         ::testing::Values(CatchCase{2, 390, 844, false}, CatchCase{3, 390, 844, false},
                                           CatchCase{3, 390, 844, true}, CatchCase{2, 1080, 2400, false},
                                           CatchCase{3, 1080, 2400, false}, CatchCase{3, 1080, 2400, true}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) + (info.param.thrownHard ? "_ThrownHard" : "");
                         });

}  // namespace
}  // namespace render_tests
