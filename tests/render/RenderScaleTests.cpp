#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AutoRenderScale.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/gl/RenderScale.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "render/RenderFixture.h"

// The render scale: the 3D scene drawn smaller and scaled up while the UI stays at the screen's
// own resolution, and the automatic scale that follows the frame times it is handed.

namespace render_tests {
namespace {

using engine::PixelSize;
using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

const Rgba kSky = Rgba::FromBytes(30, 60, 120);
const Rgba kRed = Rgba::FromBytes(255, 0, 0);

TEST(ScaledSceneSize, EachSideIsRoundedToAPixelAndTheScaleKeptInItsRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    PixelSize screen;
    float scale;
    PixelSize scene;
  } cases[] = {
      {{390, 844}, 1.0f, {390, 844}},
      {{390, 844}, 0.5f, {195, 422}},
      {{1080, 2400}, 0.75f, {810, 1800}},
      {{1080, 2400}, 0.9f, {972, 2160}},
      {{391, 845}, 0.5f, {196, 423}},  // halves round up
      {{1080, 2400}, 0.7f, {756, 1680}},
      {{3, 3}, 0.5f, {2, 2}},
      {{1, 1}, 0.5f, {1, 1}},          // never below a pixel
      {{0, 0}, 0.5f, {1, 1}},
      {{390, 844}, 0.2f, {195, 422}},  // below the range: its lowest, 0.5
      {{390, 844}, 2.0f, {390, 844}},  // above: full size
      {{390, 844}, nan, {390, 844}},
  };
  for (const auto& c : cases) {
    const PixelSize scene = engine::ScaledSceneSize(c.screen, c.scale);
    EXPECT_EQ(scene.width, c.scene.width) << c.screen.width << "x" << c.screen.height << " at " << c.scale;
    EXPECT_EQ(scene.height, c.scene.height) << c.screen.width << "x" << c.screen.height << " at " << c.scale;
  }
}

// A red box whose right edge runs down the middle of the screen, the sky beside it, and over the
// sky a white UI panel with edges on whole pixels and a line of UI text.
class RenderScaleTest : public RenderFixture {
 protected:
  static constexpr int kRow = 300;            // a row through the box and the sky, below the UI
  static constexpr int kPanelLeft = 145;      // the panel: 100 x 40 around (195, 633)
  static constexpr int kPanelBottom = 613;
  static constexpr int kTextTop = 800, kTextBottom = 720;  // the text's rows, around y = 760

  void SetUp() override {
    RenderFixture::SetUp();
    SpawnCamera(Vec3(0.0f, 0.0f, -10.0f), Vec3(0.0f), kSky);
    engine::GameObject* box = scene().CreateObject("Box");
    box->transform().SetPosition(Vec3(-2.0f, 0.0f, 0.0f));
    auto* renderer = box->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MakeBoxMesh(Vec3(4.0f, 4.0f, 1.0f));
    renderer->material = engine::Material::Unlit("red", kRed);

    engine::GameObject* canvas = scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* panel = SpawnUi(canvas->transform(), Vec2(0.5f, 0.75f), Vec2(100.0f, 40.0f))->AddComponent<engine::UIImage>();
    panel->color = Rgba{1.0f, 1.0f, 1.0f, 1.0f};
    auto* text = SpawnUi(canvas->transform(), Vec2(0.5f, 0.9f), Vec2(360.0f, 80.0f))->AddComponent<engine::UIText>();
    text->text = "LEVEL 3";
    text->fontSize = 48.0f;
    text->outlineWidth = 3.0f;
  }

  engine::GameObject* SpawnUi(engine::Transform& parent, Vec2 anchor, Vec2 size) {
    engine::GameObject* object = scene().CreateObject("UI", &parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchor(anchor);
    rect->sizeDelta = size;
    return object;
  }

  // Pixels along `row` that are neither the box's red nor the sky beside it: the blend of the
  // two that scaling up with linear filtering leaves at the box's edge.
  static int MixedPixels(const Frame& frame, int row) {
    const Rgb8 red = frame.At(100, row);
    const Rgb8 sky = frame.At(300, row);
    int mixed = 0;
    for (int x = 100; x < 300; ++x) {
      if (!PixelNear(frame, x, row, red, 6) && !PixelNear(frame, x, row, sky, 6)) ++mixed;
    }
    return mixed;
  }
};

TEST_F(RenderScaleTest, AtHalfScaleTheSceneIsScaledUpToTheFullScreenAndTheUiStaysSharp) {
  const Frame full = DrawFrame(390, 844, 1.0f);
  EXPECT_EQ(Renderer().LastFrameCounts().sceneWidth, 390);
  EXPECT_EQ(Renderer().LastFrameCounts().sceneHeight, 844);
  const Frame half = DrawFrame(390, 844, 0.5f);
  EXPECT_EQ(Renderer().LastFrameCounts().sceneWidth, 195);
  EXPECT_EQ(Renderer().LastFrameCounts().sceneHeight, 422);

  // The picture is the screen's size, and the scene fills all of it, as at full scale.
  ASSERT_EQ(half.width, 390);
  ASSERT_EQ(half.height, 844);
  for (const auto& [x, y] : {std::pair{100, kRow}, std::pair{300, kRow}, std::pair{20, 835}, std::pair{370, 10}}) {
    EXPECT_TRUE(PixelNear(half, x, y, full.At(x, y), 3)) << "scene at (" << x << ", " << y << ")";
  }
  EXPECT_TRUE(PixelNear(half, 100, kRow, ToRgb8(kRed)));

  // The box's edge: hard at full scale, softened by the linear filter at half scale.
  EXPECT_EQ(MixedPixels(full, kRow), 0);
  EXPECT_GE(MixedPixels(half, kRow), 1);

  // The panel's edges stay on whole pixels: white right inside, the sky right outside.
  for (const Frame* frame : {&full, &half}) {
    const int y = kPanelBottom + 20, x = kPanelLeft + 50;
    EXPECT_TRUE(PixelNear(*frame, kPanelLeft, y, Rgb8{255, 255, 255}, 2)) << "panel's left column";
    EXPECT_TRUE(PixelNear(*frame, kPanelLeft - 1, y, frame->At(kPanelLeft - 20, y), 3)) << "left of the panel";
    EXPECT_TRUE(PixelNear(*frame, x, kPanelBottom, Rgb8{255, 255, 255}, 2)) << "panel's bottom row";
    EXPECT_TRUE(PixelNear(*frame, x, kPanelBottom - 1, frame->At(x, kPanelBottom - 20), 3)) << "below the panel";
  }
  // The text is drawn at the screen's resolution, pixel for pixel as at full scale; only the sky
  // behind it may differ by a step or two.
  int textPixels = 0;
  for (int y = kTextBottom; y <= kTextTop; ++y) {
    for (int x = 20; x < 370; ++x) {
      if (!PixelNear(full, x, y, full.At(5, y), 12)) ++textPixels;
      ASSERT_TRUE(PixelNear(half, x, y, full.At(x, y), 3)) << "text";
    }
  }
  EXPECT_GT(textPixels, 1000) << "the probe went over the text";
}

TEST_F(RenderScaleTest, AScreenTargetWithoutDepthGetsItsSceneThroughTheRenderersOwn) {
  const Frame withDepth = DrawFrame(390, 844, 1.0f);
  const Frame frame = DrawFrame(390, 844, 1.0f, false);
  EXPECT_EQ(Renderer().LastFrameCounts().sceneWidth, 390);
  EXPECT_EQ(Renderer().LastFrameCounts().sceneHeight, 844);
  // The box in front of the sky (drawn after it, where the depth test lets it), as with depth.
  for (const auto& [x, y] : {std::pair{100, kRow}, std::pair{300, kRow}, std::pair{195, kPanelBottom + 20}}) {
    EXPECT_TRUE(PixelNear(frame, x, y, withDepth.At(x, y), 2)) << "(" << x << ", " << y << ")";
  }
}

// ---------------------------------------------------------------------------------------------
// The automatic scale, fed frame times as the frame driver would.

constexpr double kBudget = 1000.0 / 60.0;

struct FrameRun {
  double ms;
  int frames;
  float scaleAfter;  // the scale for the next frame once the run is over
};

// Feeds each run and checks the scale after it.
void Play(app::AutoRenderScale& scale, std::initializer_list<FrameRun> runs) {
  int index = 0;
  for (const FrameRun& run : runs) {
    for (int i = 0; i < run.frames; ++i) scale.AddFrame(run.ms);
    EXPECT_NEAR(scale.Scale(), run.scaleAfter, 1e-4) << "after run " << index << " (" << run.frames << " frames of "
                                                     << run.ms << " ms)";
    ++index;
  }
}

// Judged on five frames, as the cases below count them; no long-calm step up unless asked for.
app::AutoRenderScaleSettings FiveFrames() {
  app::AutoRenderScaleSettings settings;
  settings.judgedFrames = 5;
  settings.probeFrames = 1000000;
  return settings;
}

TEST(AutoRenderScale, ItStartsAtFullSizeAndStaysThereWhileFramesFit) {
  app::AutoRenderScale scale;
  EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);
  Play(scale, {{10.0, 600, 1.0f}, {kBudget, 60, 1.0f}});  // right at the budget is still in it
  EXPECT_EQ(scale.Changes(), 0);
}

TEST(AutoRenderScale, ALoneSlowFrameMovesNothing) {
  app::AutoRenderScale scale(FiveFrames());
  // Two slow frames among every five: the median of five stays in the budget.
  for (int i = 0; i < 40; ++i) Play(scale, {{10.0, 2, 1.0f}, {80.0, 1, 1.0f}, {10.0, 1, 1.0f}, {80.0, 1, 1.0f}});
  EXPECT_EQ(scale.Changes(), 0);
}

TEST(AutoRenderScale, FramesOverBudgetLowerTheScaleBySoManyStepsAsThePixelsWouldNeed) {
  const struct {
    double ms;
    float scaleAfter;
  } cases[] = {
      {18.0, 0.9f},   // just over: one step
      {30.0, 0.7f},   // 1 * sqrt(16.7 / 30) = 0.75: three steps, to the grid below it
      {63.0, 0.5f},   // 0.51
      {200.0, 0.5f},  // never below the lowest
  };
  for (const auto& c : cases) {
    app::AutoRenderScale scale(FiveFrames());
    Play(scale, {{c.ms, 4, 1.0f}, {c.ms, 1, c.scaleAfter}});  // judged on five frames
    EXPECT_EQ(scale.Changes(), 1) << c.ms;
    EXPECT_FLOAT_EQ(scale.Lowest(), c.scaleAfter) << c.ms;
  }
}

TEST(AutoRenderScale, RoomRaisesTheScaleOneStepAtATimeAfterALongRun) {
  app::AutoRenderScale scale(FiveFrames());
  Play(scale, {
                  {63.0, 5, 0.5f},
                  // 6 ms at 0.5 is 8.6 ms at 0.6: room. Three frames settle, then 90 with room.
                  {6.0, 3 + 89, 0.5f},
                  {6.0, 1, 0.6f},
                  {6.0, 3 + 90, 0.7f},
                  {6.0, 93, 0.8f},
                  // Full size was seen at 63 ms, but that was long ago: not held against it.
                  {6.0, 93 * 2, 1.0f},
                  {6.0, 1000, 1.0f},  // never above full size
              });
  EXPECT_FLOAT_EQ(scale.Lowest(), 0.5f);
  EXPECT_EQ(scale.Changes(), 6);
}

TEST(AutoRenderScale, NoRoomNoStepUp) {
  app::AutoRenderScale scale(FiveFrames());
  // 15 ms at 0.7 fits; at 0.8 it would be 15 * (0.8 / 0.7)^2 = 19.6 ms.
  Play(scale, {{30.0, 5, 0.7f}, {15.0, 5000, 0.7f}});
  EXPECT_EQ(scale.Changes(), 1);
}

TEST(AutoRenderScale, ALowerScaleThatIsNoFasterIsLeftAgainAndNotTriedWhileRemembered) {
  // Scaling up costs a pass over the whole screen: here 0.9 is slower than full size.
  app::AutoRenderScale scale(FiveFrames());
  Play(scale, {
                  {18.0, 5, 0.9f},
                  {26.0, 3 + 4, 0.9f},  // settling, then judged: 18 ms at 1.0 was clearly faster
                  {26.0, 1, 1.0f},
                  {18.0, 250, 1.0f},    // over budget, but 0.9 was seen no faster
              });
  EXPECT_EQ(scale.Changes(), 2);
}

TEST(AutoRenderScale, ALongCalmTriesAStepUpEvenWithoutRoomAndWaitsLongerAfterAFailure) {
  app::AutoRenderScaleSettings settings = FiveFrames();
  settings.probeFrames = 100;
  app::AutoRenderScale scale(settings);
  Play(scale, {
                  {63.0, 5, 0.5f},
                  // 14 ms at 0.5 would be 20 ms at 0.6 by its pixels, but it may be less: tried.
                  {14.0, 3 + 99, 0.5f},
                  {14.0, 1, 0.6f},
                  {20.0, 3 + 5, 0.5f},  // it was not: back down, and the next try waits twice as long
                  {14.0, 3 + 199, 0.5f},
                  {14.0, 1, 0.6f},
                  {12.0, 150, 0.6f},    // now it holds
              });
}

// Frames of `ms` until the scale changes; -1 when it has not after 1000.
int FramesUntilChange(app::AutoRenderScale& scale, double ms) {
  const float before = scale.Scale();
  for (int frame = 1; frame <= 1000; ++frame) {
    if (scale.AddFrame(ms) != before) return frame;
  }
  return -1;
}

TEST(AutoRenderScale, EachStepUpTakenBackSoonDoublesTheWaitForTheNextSoTheScaleDoesNotFlicker) {
  app::AutoRenderScaleSettings settings = FiveFrames();
  settings.roomFrames = 10;
  settings.longestWait = 4;
  settings.memoryFrames = 0;  // judged by the pixels alone, not by what was seen at 0.6
  app::AutoRenderScale scale(settings);
  ASSERT_EQ(FramesUntilChange(scale, 63.0), 5);
  ASSERT_FLOAT_EQ(scale.Scale(), 0.5f);

  // Up after 3 settling frames and 10 with room; 25 ms at 0.6 is too much: back down after 3
  // settling frames and 5 judged ones; then the next step up waits twice as long, up to 4 times.
  const int waits[] = {10, 20, 40, 40};
  for (int wait : waits) {
    EXPECT_EQ(FramesUntilChange(scale, 6.0), 3 + wait);
    EXPECT_FLOAT_EQ(scale.Scale(), 0.6f);
    EXPECT_EQ(FramesUntilChange(scale, 25.0), 3 + 5);
    EXPECT_FLOAT_EQ(scale.Scale(), 0.5f);
  }

  // A step up that holds for twice the room run (12 ms at 0.6: in the budget, no room for 0.7)
  // was no mistake: a later fall does not lengthen the wait, which starts afresh.
  EXPECT_EQ(FramesUntilChange(scale, 6.0), 3 + 40);
  for (int i = 0; i < 2 * settings.roomFrames; ++i) scale.AddFrame(12.0);
  EXPECT_FLOAT_EQ(scale.Scale(), 0.6f);
  EXPECT_EQ(FramesUntilChange(scale, 25.0), 3);  // the third of five judged frames tips the median
  EXPECT_EQ(FramesUntilChange(scale, 6.0), 3 + 10);
}

// ---------------------------------------------------------------------------------------------
// The app with the flag: a few headless frames of a small scene of our own.

void SmallScene(engine::Scene& scene) {
  engine::GameObject* eye = scene.CreateObject("Main Camera");
  eye->tag = "MainCamera";
  eye->transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
  eye->transform().LookAt(Vec3(0.0f));
  eye->AddComponent<engine::Camera>();
  auto* box = scene.CreateObject("Box")->AddComponent<engine::MeshRenderer>();
  box->mesh = engine::MakeBoxMesh(Vec3(4.0f));
  box->material = engine::Material::Unlit("red", kRed);
}

std::vector<std::string> StatsOfARun(const std::vector<std::string_view>& flags) {
  const std::filesystem::path prefs =
      std::filesystem::temp_directory_path() / ("endzone-render-scale-" + std::to_string(::getpid()));
  std::vector<std::string_view> arguments = {"--headless", "--render", "--frames", "12", "--stats", "--prefs"};
  const std::string folder = prefs.string();
  arguments.push_back(folder);
  arguments.insert(arguments.end(), flags.begin(), flags.end());
  auto options = app::ParseArguments(arguments);
  EXPECT_FALSE(options.HasError()) << options.GetError().message;
  std::vector<std::string> lines;
  app::AppHooks hooks;
  hooks.registerScenes = [](engine::SceneManager& scenes) { scenes.Register(0, "Small", SmallScene); };
  hooks.writeEvent = [](std::string_view) {};
  hooks.writeError = [&](std::string_view line) { lines.emplace_back(line); };
  EXPECT_EQ(app::RunApp(options.Value(), hooks), app::kExitDone);
  std::filesystem::remove_all(prefs);
  return lines;
}

bool HasLineStartingWith(const std::vector<std::string>& lines, std::string_view start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); });
}

TEST(RenderScaleFlag, StatsTellTheWholeFrameAndTheScaleItWasDrawnAt) {
  const struct {
    std::vector<std::string_view> flags;
    std::string_view scaleLine;
  } cases[] = {
      {{}, "stats: render scale 1.00"},
      {{"--render-scale", "0.75"}, "stats: render scale 0.75"},
      {{"--render-scale", "auto"}, "stats: render scale auto, last "},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = StatsOfARun(c.flags);
    EXPECT_TRUE(HasLineStartingWith(lines, "stats: frame ms p50 ")) << c.scaleLine;
    EXPECT_TRUE(HasLineStartingWith(lines, c.scaleLine)) << c.scaleLine;
  }
}

}  // namespace
}  // namespace render_tests
