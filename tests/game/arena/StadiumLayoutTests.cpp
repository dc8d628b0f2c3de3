// The real level's stadium on each of the three fields: both stand sets line the sides edge to
// edge from the near zone past the far one, the end row closes the near end, nothing stands on
// the field or in the path camera's way to it, and the two sets never meet.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "game/arena/EnvPlatfroms.h"
#include "game/arena/EnvSpectators.h"
#include "game/camera/CameraFollowPath.h"
#include "support/LevelFixture.h"

namespace {

using engine::Vec3;

constexpr float kHalfFieldWidth = 20.0f;
constexpr float kTouch = 0.05f;  // neighbours meet within this
constexpr float kRunnerStartZ = -7.0f;
constexpr float kNumberHalfSize = 2.5f;  // a section number's half extent on the turf

struct Box {
  Vec3 min{1e9f};
  Vec3 max{-1e9f};
  bool Overlaps(const Box& o, float slack) const {
    for (int axis = 0; axis < 3; ++axis) {
      if (max[axis] <= o.min[axis] + slack || o.max[axis] <= min[axis] + slack) return false;
    }
    return true;
  }
  /// Whether the segment from `from` to `to` passes through the box.
  bool Blocks(Vec3 from, Vec3 to) const {
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
      const float d = to[axis] - from[axis];
      if (std::abs(d) < 1e-6f) {
        if (from[axis] < min[axis] || from[axis] > max[axis]) return false;
        continue;
      }
      float t0 = (min[axis] - from[axis]) / d;
      float t1 = (max[axis] - from[axis]) / d;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
    }
    return enter <= leave;
  }
};

/// The world box around every mesh of a stand.
Box BoundsOf(const engine::Transform& stand) {
  Box box;
  for (engine::MeshRenderer* renderer : stand.gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Mat4 world = renderer->transform().LocalToWorldMatrix();
    const Vec3 lo = renderer->mesh->BoundsMin();
    const Vec3 hi = renderer->mesh->BoundsMax();
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
      const Vec3 at = Vec3(world * engine::Vec4(local, 1.0f));
      box.min = glm::min(box.min, at);
      box.max = glm::max(box.max, at);
    }
  }
  return box;
}

struct StadiumCase {
  int level;
  int sideStands;
  float farZoneEnd;  // the far touchdown zone's far edge
};
void PrintTo(const StadiumCase& c, std::ostream* out) { *out << "level " << c.level; }

class StadiumLayoutTest : public testing_support::LevelFixture, public testing::WithParamInterface<StadiumCase> {
 protected:
  StadiumLayoutTest() : LevelFixture(GetParam().level) { StepSeconds(0.5f); }

  EnvPlatfroms& Set(const char* name) { return *scene().Find(name)->GetComponent<EnvPlatfroms>(); }
  static std::vector<Box> Boxes(const EnvPlatfroms& set, std::size_t first, std::size_t count) {
    std::vector<Box> boxes;
    for (std::size_t i = first; i < first + count; ++i) boxes.push_back(BoundsOf(*set.transform().GetChild(static_cast<int>(i))));
    return boxes;
  }
};

TEST_P(StadiumLayoutTest, BothSetsLineTheSidesEdgeToEdgeAndCloseTheNearEnd) {
  const StadiumCase expected = GetParam();
  ASSERT_EQ(Events("StandsPlaced"),
            (std::vector<nlohmann::json>{{{"set", "FrontPlatforms"}, {"side", expected.sideStands}, {"end", 2}},
                                         {{"set", "BackPlatforms"}, {"side", expected.sideStands}, {"end", 2}}}));
  const auto n = static_cast<std::size_t>(expected.sideStands);
  for (const char* name : {"FrontPlatforms", "BackPlatforms"}) {
    SCOPED_TRACE(name);
    const EnvPlatfroms& set = Set(name);
    ASSERT_EQ(set.transform().ChildCount(), static_cast<int>(2 * n + 2));
    for (std::size_t side = 0; side < 2; ++side) {
      const std::vector<Box> line = Boxes(set, side * n, n);
      for (std::size_t i = 0; i + 1 < n; ++i) {
        EXPECT_NEAR(line[i].max.z, line[i + 1].min.z, kTouch) << "between side stands " << i << " and " << i + 1;
      }
      // From behind the start line to past the far zone.
      EXPECT_LT(line.front().min.z, -5.0f);
      EXPECT_GE(line.back().max.z, expected.farZoneEnd);
      for (const Box& stand : line) EXPECT_GT(std::min(std::abs(stand.min.x), std::abs(stand.max.x)), kHalfFieldWidth);
    }
    const std::vector<Box> end = Boxes(set, 2 * n, 2);
    EXPECT_NEAR(end[0].max.x, end[1].min.x, kTouch);
    EXPECT_LT(end[0].max.z, -23.0f);  // behind the near zone
  }
}

TEST_P(StadiumLayoutTest, TheSetsNeverMeetAndNoStandHidesTheFieldFromThePathCamera) {
  const StadiumCase expected = GetParam();
  const EnvPlatfroms& front = Set("FrontPlatforms");
  const EnvPlatfroms& back = Set("BackPlatforms");
  const std::vector<Box> fronts = Boxes(front, 0, static_cast<std::size_t>(front.transform().ChildCount()));
  const std::vector<Box> backs = Boxes(back, 0, static_cast<std::size_t>(back.transform().ChildCount()));
  for (const Box& a : fronts) {
    for (const Box& b : backs) EXPECT_FALSE(a.Overlaps(b, kTouch));
  }

  engine::Camera* camera = engine::Camera::Main(scene());
  ASSERT_NE(camera, nullptr);
  const Vec3 eye = camera->transform().Position();
  std::vector<Box> all = fronts;
  all.insert(all.end(), backs.begin(), backs.end());
  for (float x = -kHalfFieldWidth; x <= kHalfFieldWidth; x += 5.0f) {
    for (float z = -5.0f; z <= expected.farZoneEnd; z += 5.0f) {
      const Vec3 spot{x, 2.0f, z};
      for (const Box& stand : all) EXPECT_FALSE(stand.Blocks(eye, spot)) << "field point " << x << ", " << z;
    }
  }
}

TEST_P(StadiumLayoutTest, ThePathCameraShowsTheFieldFromTheRunnerToTheFarZoneAsTheRouteGoesAndTheLabelClearOfTheNumbers) {
  const StadiumCase expected = GetParam();
  engine::Camera* camera = engine::Camera::Main(scene());
  ASSERT_NE(camera, nullptr);
  const engine::Vec2 screen(static_cast<float>(runtime.screen.width), static_cast<float>(runtime.screen.height));
  const auto pixelOf = [&](Vec3 world) { return camera->WorldToScreenPoint(world); };
  const auto onScreen = [&](Vec3 world) {
    const Vec3 p = pixelOf(world);
    return p.z > 0.0f && p.x >= 0.0f && p.x <= screen.x && p.y >= 0.0f && p.y <= screen.y;
  };

  // At first: the runner's end, from where he starts up the first section, across its middle.
  for (float z = kRunnerStartZ; z <= kRunnerStartZ + 20.0f; z += 5.0f) EXPECT_TRUE(onScreen({0.0f, 2.0f, z})) << "z " << z;
  for (float x : {-8.0f, 8.0f}) EXPECT_TRUE(onScreen({x, 2.0f, 10.0f})) << "x " << x;
  // With the finger on the far zone, the view comes over it, to its far edge.
  CameraFollowPath::Instance()->FollowTargetPos = {0.0f, 2.1f, expected.farZoneEnd - 9.0f};
  StepSeconds(4.0f);
  for (float z = expected.farZoneEnd - 18.0f; z <= expected.farZoneEnd; z += 3.0f) {
    EXPECT_TRUE(onScreen({0.0f, 2.0f, z})) << "far zone z " << z;
  }
  CameraFollowPath::Instance()->ResetCamera();
  StepSeconds(6.0f);

  // The level label (top right) covers no part of a section number.
  const engine::RectTransform* label = nullptr;
  for (engine::RectTransform* element : scene().FindObjectsOfType<engine::RectTransform>()) {
    if (element->gameObject().name == "LevelLabel") label = element;
  }
  ASSERT_NE(label, nullptr);
  const engine::Rect labelRect = engine::ComputeScreenRect(*label, screen);
  int numbers = 0;
  for (engine::TextMesh* number : scene().FindObjectsOfType<engine::TextMesh>()) {
    if (!number->gameObject().ActiveInHierarchy() || number->text.size() != 2 || number->text[0] != '0') continue;
    ++numbers;
    const Vec3 centre = number->transform().Position();
    for (float dx : {-kNumberHalfSize, kNumberHalfSize}) {
      for (float dz : {-kNumberHalfSize, kNumberHalfSize}) {
        const Vec3 corner = pixelOf(centre + Vec3(dx, 0.0f, dz));
        EXPECT_FALSE(labelRect.Contains({corner.x, corner.y})) << "section number " << number->text;
      }
    }
  }
  EXPECT_EQ(numbers, expected.sideStands == 4 ? 4 : expected.sideStands + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, StadiumLayoutTest,
                         testing::Values(StadiumCase{1, 4, 53.0f}, StadiumCase{2, 5, 73.0f}, StadiumCase{3, 7, 93.0f}));

}  // namespace
