// The boss and the final-hit panel as the player sees them in the real level: the dark red giant
// at the far end of the field, and a tap window whose bar visibly runs out. With
// ENDZONE_FIGURE_PNG_DIR set, the frames are also saved there to look at.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/PngImage.h"
#include "content/LevelScene.h"
#include "content/Tuning.h"
#include "content/anim/BossClips.h"
#include "content/characters/HumanoidLookTuning.h"
#include "content/scene/SceneHelpers.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "game/camera/CameraFollowPath.h"
#include "game/finalhit/AiBoss.h"
#include "game/path/UIManager.h"
#include "render/RenderFixture.h"

namespace render_tests {
namespace {

using engine::Rgba;
using engine::Vec3;

/// Saves the frame as `name`.png when asked to (for looking at, not for checking).
void Keep(const Frame& frame, const std::string& name) {
  const char* folder = std::getenv("ENDZONE_FIGURE_PNG_DIR");
  if (!folder) return;
  std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
      << app::EncodePng(frame.rgba, frame.width, frame.height);
}

int Distance(Rgb8 a, Rgb8 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

/// The real level scene (level 2: no tutorial over the picture), drawn through its own cameras.
class BossLookTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    prefs.SetInt("LevelNumber", 2);
    content::RegisterScenes(runtime.scenes);
    runtime.scenes.LoadSceneNow(0);
    tuning = nlohmann::json::parse(content::EmbeddedLevelJson());
  }

  content::Tuning Tuned(std::string_view key) const { return content::Tuning(tuning, "content/level.json").Child(key); }

  std::pair<int, int> Pixel(Vec3 world) const {
    const Vec3 p = engine::Camera::Main(const_cast<BossLookTest*>(this)->scene())->WorldToScreenPoint(world);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  nlohmann::json tuning;
};

// From the path camera come over the far zone (a finger drawn up to it), the boss is small but
// unmistakable: his chest shows his jersey, not the blue zone behind him.
TEST_F(BossLookTest, AtLevelStartHeStandsOutInDarkRedAtTheFarEnd) {
  DrawFrame();
  CameraFollowPath::Instance()->FollowTargetPos = AiBoss::Existing()->transform().Position() - Vec3(0.0f, 0.0f, 6.0f);
  StepSeconds(4.0f);
  const Frame frame = DrawFrame();
  Keep(frame, "boss_level_start");
  const engine::Transform& spine = *AiBoss::Existing()->hitPoint->Parent();
  const auto [x, y] = Pixel(spine.TransformPoint({0.0f, 0.15f, 0.0f}));
  ASSERT_TRUE(x > 0 && x < frame.width && y > 0 && y < frame.height) << "he is in the picture";
  const content::HumanoidLook look = content::ReadHumanoidLook(Tuned("characters").Child("boss"));
  const Rgb8 jersey = ToRgb8(content::ToonMaterial("probe", look.jersey)->GetColor("_Color"));
  const Rgb8 zone = ToRgb8(Tuned("field").Child("farTouchdown").Color("lit"));
  const Rgb8 seen = frame.At(x, y);
  EXPECT_LT(Distance(seen, jersey), Distance(seen, zone)) << "(" << seen.r << ", " << seen.g << ", " << seen.b << ")";
  EXPECT_GT(seen.r, seen.b) << "red, not the zone's blue";
}

// The bar is drawn where the panel's tuning puts it, full at first; 0.83 s later its right half
// shows the dark track and what is left of the bar has warmed towards the empty colour.
TEST_F(BossLookTest, TheTapWindowsBarVisiblyRunsOut) {
  DrawFrame();
  UIManager::Instance()->BringUpFinalBossUIPanel();
  const content::Tuning countdown = Tuned("ui").Child("finalHitPanel").Child("countdown");
  const engine::Vec2 anchor = countdown.Vec2("anchor");
  const engine::Vec2 size = countdown.Vec2("size");
  const int barY = static_cast<int>(anchor.y * 844.0f);
  const int left = static_cast<int>(anchor.x * 390.0f - size.x / 2.0f + 0.1f * size.x);
  const int right = static_cast<int>(anchor.x * 390.0f + size.x / 2.0f - 0.1f * size.x);
  const Rgb8 full = ToRgb8(countdown.Color("full"));

  const Frame opened = DrawFrame();
  Keep(opened, "final_hit_window_open");
  EXPECT_TRUE(PixelNear(opened, left, barY, full, 8));
  EXPECT_TRUE(PixelNear(opened, right, barY, full, 8));

  StepFrames(48);
  const Frame later = DrawFrame();  // 0.83 s of real time into the window
  Keep(later, "final_hit_window_half");
  EXPECT_GT(Distance(later.At(right, barY), full), 200) << "the right end has run out";
  const Rgb8 rest = later.At(left, barY);
  EXPECT_GT(rest.r, 200) << "the left end is still bar";
  EXPECT_LT(rest.g, full.g - 20) << "warming towards the empty colour";
}

// Not checked: the boss's clips close up, for a person to look at (saved only when asked).
TEST_F(BossLookTest, PosesForTheEye) {
  if (!std::getenv("ENDZONE_FIGURE_PNG_DIR")) GTEST_SKIP() << "set ENDZONE_FIGURE_PNG_DIR to save the pictures";
  DrawFrame();
  AiBoss& boss = *AiBoss::Existing();
  engine::Animator& animator = *boss._animator;
  // The level's cameras let go of the main camera, which then stays where it is put.
  for (engine::VirtualCamera* virtualCamera : scene().FindObjectsOfType<engine::VirtualCamera>()) {
    virtualCamera->SetEnabled(false);
  }
  engine::Transform& eye = engine::Camera::Main(scene())->transform();
  const Vec3 at = boss.transform().Position();
  const struct {
    const char* name;
    const char* state;
    bool seeing;
    int frames;
    Vec3 eye;
  } views[] = {
      {"boss_idle_front", content::kBossIdleState, false, 30, {2.5f, 3.0f, -7.0f}},
      {"boss_stride_side", content::kBossStrideState, true, 12, {7.0f, 2.5f, 0.0f}},
      {"boss_charge_side", content::kBossChargeState, false, 18, {7.0f, 2.5f, -1.0f}},
      {"boss_wrap_front", content::kBossChargeState, false, 42, {3.0f, 2.5f, -7.0f}},
  };
  for (const auto& view : views) {
    animator.SetBool("CanSeePlayer", view.seeing);
    animator.Play(view.state);
    eye.SetPosition(at + view.eye);
    eye.LookAt(at + Vec3(0.0f, 1.8f, 0.0f));
    StepFrames(view.frames - 1);
    Keep(DrawFrame(390, 600), view.name);
  }
}

}  // namespace
}  // namespace render_tests
