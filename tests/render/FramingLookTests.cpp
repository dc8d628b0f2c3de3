// The framing of the real level as the player sees it at the moments that matter: the route
// view as a route is begun and as it reaches the far zone, the chase while the action camera's
// group holds a chaser, and the moment a chaser drops out of that group. Measured from the
// scene (figures' vertices and field lines projected through the main camera), so a change of
// camera offsets or lenses that hides the runner or the field fails here.
#include <gtest/gtest.h>

#include "game/ai/AiBrain.h"
#include "engine/render/TextMesh.h"
#include "game/ai/AiFieldOfView.h"
#include "game/camera/CameraEvents.h"
#include "game/core/LevelManager.h"
#include "game/player/PlayerControls.h"
#include "render/FramingProbe.h"

namespace render_tests {
namespace {

using engine::Vec3;

constexpr float kSurface = 2.0f;
constexpr float kStartLineZ = -5.0f;  // the start slab ends here
constexpr float kLevel1FarEndZ = 53.0f;  // the back of level 1's far zone
constexpr float kLevel1TouchdownZ = 44.0f;

struct ScreenSize {
  int width, height;
};
// The reference phone and a large one; heights on screen scale with the screen's height.
constexpr ScreenSize kPhones[] = {{390, 844}, {1080, 2400}};

class FramingTest : public LevelLookTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  /// Pixels on this screen for `pixels` on the reference phone.
  float Scaled(float pixels) const { return pixels * static_cast<float>(height_) / 844.0f; }

  /// The share of the screen's rows, along its middle column, below the start line and above
  /// the back of the far zone.
  float ShareOffTheField(float farEndZ) {
    const float h = static_cast<float>(height_);
    const float start = std::clamp(Screen({0.0f, kSurface, kStartLineZ}).y, 0.0f, h);
    const Vec3 far = Screen({0.0f, kSurface, farEndZ});
    const float beyond = far.z > 0.0f ? h - std::clamp(far.y, 0.0f, h) : 0.0f;
    return (start + beyond) / h;
  }
  bool OnScreen(Vec3 p) const { return p.z > 0.0f && p.x >= 0 && p.x <= width_ && p.y >= 0 && p.y <= height_; }

  /// Level 1 at the start of the Path phase, its route tutorial tapped away.
  void StartLevel1() {
    LoadLevel(1, GetParam().width, GetParam().height);
    StepFrames(3);
    TapScreen(static_cast<float>(width_) / 2.0f, static_cast<float>(height_) * 0.35f);
    StepFrames(5);
  }
  /// From the start: a straight route drawn to the far zone, the run under way (the run's
  /// tutorial tapped away) and every chaser switched off, so that only the framing moves.
  void RunWithoutChasers(const std::vector<engine::Vec2>& route = {{0, -7}, {0, 10}, {0, 30}, {0, kLevel1TouchdownZ}}) {
    StartLevel1();
    for (AiBrain* brain : scene().FindObjectsOfType<AiBrain>()) {
      chasers.push_back(&brain->transform());
      brain->gameObject().SetActive(false);
    }
    DrawRoute(route, 20);
    StepFrames(170);  // the blend to the action camera and the first steps of the run
    TapScreen(static_cast<float>(width_) / 2.0f, static_cast<float>(height_) / 2.0f);
    StepFrames(10);
  }
  /// Steps `frames` frames; the largest view move of one frame among them.
  float LargestMove(int frames) {
    float largest = 0.0f;
    ViewPose last = Pose();
    for (int i = 0; i < frames; ++i) {
      StepFrames(1);
      const ViewPose now = Pose();
      largest = std::max(largest, ViewMove(last, now));
      last = now;
    }
    return largest;
  }

  std::vector<engine::Transform*> chasers;
};

INSTANTIATE_TEST_SUITE_P(Phones, FramingTest, ::testing::ValuesIn(kPhones),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

// At the start the runner is big enough to see his stance and the field fills the screen: the
// start slab below and whatever lies past the far zone take at most a fifth of it together.
TEST_P(FramingTest, TheRouteViewShowsTheRunnerAndFillsTheScreenWithField) {
  StartLevel1();
  const Frame frame = DrawFrame(width_, height_);
  KeepFrame(frame, "route_view_start_" + std::to_string(width_));
  const ScreenBox runner = RunnerBounds();
  EXPECT_GE(runner.Height(), Scaled(28.0f));
  EXPECT_GE(runner.bottom, 0.0f) << "his feet are on screen";
  EXPECT_LE(ShareOffTheField(kLevel1FarEndZ), 0.2f);
}

// Drawn up to the touchdown, the route brings the view along: the whole far zone is in view
// with the finger on it, and the stands past it still take no more than a fifth with the slab.
TEST_P(FramingTest, TheFarZoneComesIntoViewAsTheRouteGetsThere) {
  StartLevel1();
  EXPECT_FALSE(OnScreen(Screen({0.0f, kSurface, kLevel1FarEndZ}))) << "the far end waits at first";
  DrawRoute({{0, -7}, {0, 10}, {0, 30}, {0, kLevel1TouchdownZ}}, 30, false);
  StepFrames(90);  // the finger rests on the touchdown
  KeepFrame(DrawFrame(width_, height_), "route_view_far_zone_" + std::to_string(width_));
  EXPECT_TRUE(OnScreen(Screen({0.0f, kSurface, kLevel1TouchdownZ}))) << "the finger's point";
  EXPECT_TRUE(OnScreen(Screen({0.0f, kSurface, kLevel1FarEndZ - 1.0f}))) << "the back of the zone";
  EXPECT_LE(ShareOffTheField(kLevel1FarEndZ), 0.2f);

  // A finger held at the top of the screen points past the field: the view stays over it.
  for (int i = 0; i < 180; ++i) FingerAt(engine::TouchPhase::Moved, 0.0f, 150.0f);
  EXPECT_TRUE(OnScreen(Screen({0.0f, kSurface, kLevel1TouchdownZ - 8.0f}))) << "the zone's front";
  EXPECT_LE(ShareOffTheField(kLevel1FarEndZ), 0.2f);
}

// While a chaser is framed with him, the camera pulls back and up but narrows its lens: the
// runner stays at least 40 px tall on the reference phone through the whole pull-back.
TEST_P(FramingTest, WithAChaserFramedTheRunnerStaysBig) {
  RunWithoutChasers();
  CameraEvents::Instance()->AcceptTargetLookAt(chasers.front());
  float smallest = 1e9f;
  for (int i = 0; i < 100; ++i) {
    StepFrames(1);
    smallest = std::min(smallest, RunnerBounds().Height());
  }
  KeepFrame(DrawFrame(width_, height_), "chase_framed_" + std::to_string(width_));
  EXPECT_GE(smallest, Scaled(40.0f));
  EXPECT_TRUE(OnScreen(Screen(chasers.front()->Position()))) << "and the chaser is in the picture";
}

// On a route that swerves from side to side the camera keeps him in the middle of the picture,
// well clear of its edges, instead of trailing behind his turns.
TEST_P(FramingTest, TheRunViewKeepsTheRunnerClearOfTheEdgesOnASwervingRoute) {
  RunWithoutChasers({{0, -7}, {8, 3}, {-8, 13}, {8, 23}, {-8, 33}, {0, kLevel1TouchdownZ}});
  float nearestEdge = 1e9f;
  for (int i = 0; i < 300; ++i) {
    StepFrames(1);
    const ScreenBox runner = RunnerBounds();
    nearestEdge = std::min({nearestEdge, runner.left, static_cast<float>(width_) - runner.right});
  }
  EXPECT_GT(nearestEdge, 0.2f * static_cast<float>(width_));
}

// The section numbers are seen whole or not at all: in the route view the first three lie whole
// on the screen at full strength, and on no frame of a swerving run does a number that crosses a
// side of the screen show more than a trace.
TEST_P(FramingTest, SectionNumbersAreNeverCutOffAtTheSides) {
  std::vector<const engine::TextMesh*> numbers;
  const auto crossesASide = [&](const engine::TextMesh& number) {
    const Vec3 centre = number.transform().Position();
    const float reachX = 0.5f * number.characterSize, reachZ = 0.35f * number.characterSize;  // two digits
    for (float dx : {-reachX, reachX}) {
      for (float dz : {-reachZ, reachZ}) {
        const Vec3 p = Screen(centre + Vec3(dx, 0.0f, dz));
        if (p.z > 0.0f && (p.x < 0.0f || p.x > static_cast<float>(width_))) return true;
      }
    }
    return false;
  };
  const auto inView = [&](const engine::TextMesh& number) {
    const Vec3 p = Screen(number.transform().Position());
    return p.z > 0.0f && p.y > 0.0f && p.y < static_cast<float>(height_);
  };
  const auto findNumbers = [&] {
    numbers.clear();
    for (const engine::TextMesh* text : scene().FindObjectsOfType<engine::TextMesh>()) {
      if (text->gameObject().name.rfind("Number_", 0) == 0) numbers.push_back(text);
    }
  };
  StartLevel1();
  StepFrames(2);
  findNumbers();
  ASSERT_EQ(numbers.size(), 4u) << "level 1's four sections";
  int whole = 0;
  for (const engine::TextMesh* number : numbers) whole += inView(*number) && !crossesASide(*number) && number->color.a > 0.85f;
  EXPECT_GE(whole, 3);

  RunWithoutChasers({{0, -7}, {8, 3}, {-8, 13}, {8, 23}, {-8, 33}, {0, kLevel1TouchdownZ}});  // a fresh scene
  findNumbers();
  int cutFrames = 0;
  for (int i = 0; i < 300; ++i) {
    StepFrames(1);
    for (const engine::TextMesh* number : numbers) cutFrames += inView(*number) && crossesASide(*number) && number->color.a > 0.05f;
  }
  EXPECT_EQ(cutFrames, 0) << "number-frames cut off at a side";
}

// When the chaser leaves the group the framing eases back to the runner alone: no frame moves
// the view further than the plain follow of his run does.
TEST_P(FramingTest, AChaserLeavingTheGroupEasesTheView) {
  RunWithoutChasers();
  const float followStep = LargestMove(40);
  CameraEvents::Instance()->AcceptTargetLookAt(chasers.front());
  StepFrames(90);
  CameraEvents::Instance()->RemoveTargetLookAt(chasers.front());
  const float leaving = LargestMove(60);
  EXPECT_GT(followStep, 0.0f) << "the view follows the run";
  EXPECT_LE(leaving, followStep);
}

// Each chaser's sight shows as a faint red ring on the turf while the route is drawn, as wide as
// his sight sphere; the run does not show it.
TEST_P(FramingTest, ChasersSightCirclesShowOnTheTurfWhileTheRouteIsDrawn) {
  StartLevel1();
  const Frame frame = DrawFrame(width_, height_);
  int rings = 0;
  for (AiFieldOfView* sight : scene().FindObjectsOfType<AiFieldOfView>()) {
    const Vec3 at = sight->transform().Position();
    const float reach = sight->SightRange;
    // The ring's near edge, towards the runner, and a hand's width inside and outside it.
    const Vec3 ring = Screen({at.x, kSurface, at.z - reach + 0.15f});
    const Vec3 inside = Screen({at.x, kSurface, at.z - reach + 1.2f});
    if (!OnScreen(ring) || !OnScreen(inside)) continue;
    ++rings;
    const Rgb8 on = frame.At(static_cast<int>(ring.x), static_cast<int>(ring.y));
    const Rgb8 off = frame.At(static_cast<int>(inside.x), static_cast<int>(inside.y));
    EXPECT_GT((on.r - on.g) - (off.r - off.g), 25) << "chaser at " << at.x << ", " << at.z;
  }
  EXPECT_GE(rings, 2) << "the first chasers' rings are in view";

  std::vector<engine::MeshRenderer*> drawnRings;
  for (engine::MeshRenderer* renderer : scene().FindObjectsOfType<engine::MeshRenderer>()) {
    if (renderer->gameObject().name == "SightRing" && renderer->drawn) drawnRings.push_back(renderer);
  }
  EXPECT_EQ(drawnRings.size(), scene().FindObjectsOfType<AiFieldOfView>().size()) << "one for every chaser";
  DrawRoute({{0, -7}, {0, 10}, {0, 30}, {0, kLevel1TouchdownZ}}, 20);
  StepFrames(2);
  for (const engine::MeshRenderer* ring : drawnRings) EXPECT_FALSE(ring->drawn) << "the run hides it";
}

// The route line as drawn: its edges blend into the turf over a pixel instead of stepping from
// turf to white (a row crossing the line shows an in-between pixel on each side of it).
TEST_P(FramingTest, TheRouteLineHasSmoothEdges) {
  StartLevel1();
  DrawRoute({{0, -7}, {4, 0}, {-4, 8}, {5, 16}, {-3, 24}}, 12, false);
  const Frame frame = DrawFrame(width_, height_);
  KeepFrame(frame, "route_line_" + std::to_string(width_));
  const auto whiteness = [&](int x, int y) {
    const Rgb8 c = frame.At(x, y);
    return std::min({c.r, c.g, c.b});  // the turf's blue is low, the line's is high
  };
  constexpr int kTurf = 110, kLine = 200;
  int edges = 0, blended = 0;
  for (int y = height_ / 4; y < height_ * 3 / 4; y += 3) {
    int across = 0;
    for (int x = 0; x < width_; ++x) across += whiteness(x, y) >= kLine;
    if (across > width_ / 5) continue;  // a yard line runs along this row
    for (int x = width_ / 5; x < width_ * 4 / 5; ++x) {
      if (whiteness(x, y) < kLine) continue;
      int end = x;
      while (end + 1 < width_ && whiteness(end + 1, y) >= kLine) ++end;
      for (int side : {x - 1, end + 1}) {
        ++edges;
        const int w = whiteness(side, y);
        blended += w > kTurf && w < kLine;
      }
      x = end;
    }
  }
  ASSERT_GT(edges, 40) << "the line crosses the rows looked at";
  EXPECT_GT(static_cast<float>(blended) / edges, 0.7f) << blended << " of " << edges << " edges blended";
}

// Caught and thrown straight at the camera, the runner sheds his helmet and pads; no piece of
// gear drawn on any frame of the fall covers more than a small part of the screen.
TEST_P(FramingTest, ShedGearNeverFillsTheLens) {
  RunWithoutChasers();
  auto* controls = scene().FindObjectOfType<PlayerControls>();
  ASSERT_NE(controls, nullptr);
  const Vec3 towardsLens = MainCamera().transform().Position() - controls->Pelvis->transform().Position();
  controls->PlayerFail(glm::normalize(towardsLens) * 6.0f, false);
  LevelManager::Instance()->CancelInvoke("Restart");  // watch the fall past the reload
  float largest = 0.0f;
  int largestFrame = -1;
  for (int f = 0; f < 150; ++f) {
    StepFrames(1);
    for (const engine::Ref<engine::Rigidbody>& piece : controls->PlayerClothParts) {
      const ScreenBox box = Bounds(piece->transform());
      if (box.Empty()) continue;
      // What of it lies on the screen.
      const float w = std::clamp(box.right, 0.0f, 1.0f * width_) - std::clamp(box.left, 0.0f, 1.0f * width_);
      const float h = std::clamp(box.top, 0.0f, 1.0f * height_) - std::clamp(box.bottom, 0.0f, 1.0f * height_);
      // A piece wholly past one side (seen edge-on near the lens's plane, it spans the rows) is not on screen.
      const float share = w > 0.0f && h > 0.0f ? std::max(w, h) / static_cast<float>(height_) : 0.0f;
      if (share > largest) largestFrame = f;
      largest = std::max(largest, share);
    }
    if (f == 20) KeepFrame(DrawFrame(width_, height_), "gear_shed_" + std::to_string(width_));
  }
  EXPECT_LT(largest, 0.15f) << "frame " << largestFrame << " of the fall";
}

}  // namespace
}  // namespace render_tests
