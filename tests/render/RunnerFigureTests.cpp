// The runner's figure as the camera sees it: white helmet, blue jersey, the brown ball in his
// right hand. With ENDZONE_FIGURE_PNG_DIR set, the frames are also saved there to look at.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/PngImage.h"
#include "content/anim/RunnerAnimation.h"
#include "content/LevelScene.h"
#include "content/Tuning.h"
#include "content/characters/HumanoidLookTuning.h"
#include "content/characters/HumanoidRig.h"
#include "content/scene/SceneHelpers.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "render/RenderFixture.h"

namespace render_tests {
namespace {

using engine::Rgba;
using engine::Vec3;

const Rgba kSky = Rgba::FromBytes(150, 200, 240);
const Rgba kTurf = Rgba::FromBytes(70, 150, 60);
constexpr float kBallLength = 0.3f;

/// A look from the built-in tuning file, at `key` ("runner.look", "characters.chaser").
content::HumanoidLook LookAt(const content::Tuning& node, std::string_view key) {
  const std::size_t dot = key.find('.');
  if (dot == std::string_view::npos) return content::ReadHumanoidLook(node.Child(key));
  return LookAt(node.Child(key.substr(0, dot)), key.substr(dot + 1));
}
content::HumanoidLook TunedLook(std::string_view key) {
  const nlohmann::json level = nlohmann::json::parse(content::EmbeddedLevelJson());
  return LookAt(content::Tuning(level, "content/level.json"), key);
}

/// True when the pixel lies on the toon ramp of `color`: somewhere between its shade and its lit
/// colour (the band and the smoothed edges fall between them), within a few steps.
::testing::AssertionResult ShowsToonColor(const Frame& frame, std::pair<int, int> pixel, Rgba color) {
  const std::shared_ptr<engine::Material> toon = content::ToonMaterial("probe", color);
  const Rgb8 lit = ToRgb8(toon->GetColor("_Color")), shade = ToRgb8(toon->GetColor("_ColorDim"));
  const Rgb8 got = frame.At(pixel.first, pixel.second);
  const engine::Vec3 from(shade.r, shade.g, shade.b), span = engine::Vec3(lit.r, lit.g, lit.b) - from;
  const engine::Vec3 at(got.r, got.g, got.b);
  const float t = std::clamp(glm::dot(at - from, span) / glm::dot(span, span), 0.0f, 1.0f);
  const float off = glm::distance(at, from + t * span);
  if (off <= 14.0f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << pixel.first << ", " << pixel.second << ") is (" << got.r << ", "
                                       << got.g << ", " << got.b << "), " << off << " steps off the ramp from ("
                                       << shade.r << ", " << shade.g << ", " << shade.b << ") to (" << lit.r << ", "
                                       << lit.g << ", " << lit.b << ")";
}

class RunnerFigureTest : public RenderFixture {
 protected:
  RunnerFigureTest() {
    engine::GameObject& ground = content::MakeMeshObject(scene(), "Turf", nullptr, engine::MakePlaneMesh({20, 20}), kTurf);
    ground.transform().localPosition = Vec3(0.0f);
    root = scene().CreateObject("Runner");
    look = TunedLook("runner.look");
    rig = content::BuildHumanoid(scene(), root->transform(), look, 9);
    engine::GameObject* ball = scene().CreateObject("Ball", rig.rightHand);
    auto* renderer = ball->AddComponent<engine::MeshRenderer>();
    renderer->mesh = content::MakeFootballMesh(kBallLength);
    renderer->material = content::MakeFootballMaterial();
  }

  std::pair<int, int> Pixel(Vec3 world) const {
    const Vec3 p = camera->WorldToScreenPoint(world);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  /// Saves the frame as `name`.png when asked to (for looking at, not for checking).
  static void Keep(const Frame& frame, const std::string& name) {
    const char* folder = std::getenv("ENDZONE_FIGURE_PNG_DIR");
    if (!folder) return;
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
        << app::EncodePng(frame.rgba, frame.width, frame.height);
  }

  engine::GameObject* root = nullptr;
  content::HumanoidLook look;
  content::HumanoidRig rig;
  engine::Camera* camera = nullptr;
};

TEST_F(RunnerFigureTest, ReadsAsTheRunnerWithHelmetJerseyAndBall) {
  // From behind his right shoulder, the sun over the camera: the back of the jersey, the crown
  // of the helmet and the ball hanging at his right side are all in view.
  camera = SpawnCamera(Vec3(1.6f, 1.7f, -2.6f), Vec3(0.0f, 1.0f, 0.0f), kSky);
  const Frame frame = DrawFrame(390, 600);
  Keep(frame, "runner_figure_back");

  EXPECT_TRUE(ShowsToonColor(frame, Pixel(rig.bones.head->TransformPoint({0.0f, 0.28f, -0.04f})), look.helmet))
      << "the crown of the helmet";
  EXPECT_TRUE(ShowsToonColor(frame, Pixel(rig.bones.spine->TransformPoint({-0.08f, 0.1f, -0.12f})), look.jersey))
      << "the back of the jersey";
  EXPECT_TRUE(ShowsToonColor(frame, Pixel(rig.rightHand->Position()), Rgba::FromBytes(140, 70, 32)))
      << "the ball in his right hand";
}

// Not checked: poses from several sides for a person to look at (saved only when asked).
TEST_F(RunnerFigureTest, PosesForTheEye) {
  if (!std::getenv("ENDZONE_FIGURE_PNG_DIR")) GTEST_SKIP() << "set ENDZONE_FIGURE_PNG_DIR to save the pictures";
  auto* animator = rig.model->AddComponent<engine::Animator>();
  animator->controller = content::MakeRunnerController();
  const struct {
    const char* name;
    const char* state;
    int frames;
    Vec3 eye;
  } views[] = {
      {"runner_idle_front", content::kRunnerIdleState, 20, {1.2f, 1.5f, 3.0f}},
      {"lineup", content::kRunnerIdleState, 20, {0.6f, 2.6f, 6.5f}},
      {"runner_run_side", content::kRunnerRunState, 9, {3.2f, 1.2f, 0.4f}},
      {"runner_run_behind", content::kRunnerRunState, 15, {0.8f, 2.2f, -3.4f}},
      {"runner_dodge", content::kRunnerDodgeRightState, 16, {0.3f, 1.6f, -3.4f}},
      {"runner_jump", content::kRunnerJumpState, 28, {3.0f, 1.4f, 1.0f}},
      {"runner_shot", content::kRunnerShotState, 19, {2.8f, 1.5f, 1.5f}},
  };
  camera = SpawnCamera(Vec3(0.0f, 1.5f, 3.0f), Vec3(0.0f, 1.0f, 0.0f), kSky);
  // A chaser and the boss behind him, for the line-up of the three looks.
  const struct {
    const char* who;
    Vec3 at;
  } others[] = {{"characters.chaser", {-1.4f, 0.0f, -1.5f}}, {"characters.boss", {1.8f, 0.0f, -4.0f}}};
  for (const auto& other : others) {
    engine::GameObject* spot = scene().CreateObject(other.who);
    spot->transform().localPosition = other.at;
    content::BuildHumanoid(scene(), spot->transform(), TunedLook(other.who), 10);
  }
  for (const auto& view : views) {
    animator->SetBool("Idle", std::string_view(view.state) == content::kRunnerIdleState);
    animator->Play(view.state);
    camera->transform().SetPosition(view.eye);
    camera->transform().LookAt({0.0f, 1.0f, 0.0f});
    StepFrames(view.frames - 1);
    Keep(DrawFrame(390, 600), view.name);
  }
}

}  // namespace
}  // namespace render_tests
