// The main camera's projection on portrait phone screens: screen points, rays and GL matrices.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/platform/Log.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Checks a perspective camera against itself: pixels are turned into rays, points along those rays
// are projected back, and the GL matrices must give the same pixels. The projection tests run once
// for each Screen in the list at their end, and the fixture applies that size to the runtime
// before it spawns the camera. The tests after them use a plain scene to check which camera counts
// as the main one, and that unusable lens or screen values are reported and still give finite
// results.
struct Screen {
  int width;
  int height;
};

class CameraProjectionTest : public testing_support::SceneFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  CameraProjectionTest() {
    runtime.screen.width = GetParam().width;
    runtime.screen.height = GetParam().height;
    camera = Spawn<Camera>("Main Camera");
    camera->gameObject().tag = "MainCamera";
    // High behind the field, looking down it, with a little yaw so no axis lines up by chance.
    camera->transform().SetPosition(Vec3(3.0f, 18.0f, -20.0f));
    camera->transform().SetEulerAngles(Vec3(35.0f, 10.0f, 0.0f));
    camera->fieldOfView = 60.0f;
    camera->nearClip = 0.3f;
    camera->farClip = 500.0f;
  }

  // In floats, so that fractions of the screen are not cut to whole pixels.
  Vec2 Size() const { return Vec2(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)); }

  Camera* camera = nullptr;
};

TEST_P(CameraProjectionTest, AScreenRayLandsBackOnItsPixelAtAnyDepth) {
  const Vec2 size = Size();
  // The centre, two opposite corners and two uneven points, so a swapped or mirrored axis cannot
  // pass unseen.
  const std::vector<Vec2> pixels = {size * 0.5f, Vec2(0.0f), size, Vec2(size.x * 0.1f, size.y * 0.85f),
                                    Vec2(size.x * 0.93f, size.y * 0.2f)};
  for (const Vec2 pixel : pixels) {
    const Ray ray = camera->ScreenPointToRay(pixel);
    // With a unit direction, the distances below are true world lengths.
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    for (const float distance : {0.0f, 1.0f, 25.0f, 300.0f}) {
      const Vec3 world = ray.GetPoint(distance);
      const Vec3 back = camera->WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, pixel.x, 0.05f) << pixel.x << "," << pixel.y << " at " << distance;
      EXPECT_NEAR(back.y, pixel.y, 0.05f) << pixel.x << "," << pixel.y << " at " << distance;
      // Depth is measured along the camera's forward axis and not along the ray, so towards the
      // corners it is smaller than the distance travelled.
      const float depth = glm::dot(world - camera->transform().Position(), camera->transform().Forward());
      // The tolerance grows with depth, as float error does: about 0.001 close by and about 0.1 at
      // a depth of 100.
      EXPECT_NEAR(back.z, depth, 1e-3f * (1.0f + depth));
    }
    // The ray starts on the near plane.
    EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClip, 1e-4f);
  }
}

TEST_P(CameraProjectionTest, TheGlMatricesAgreeWithTheScreenMappingAndSpanTheDepthRange) {
  const Vec2 size = Size();
  // Applied from right to left: world to view space first, then to clip space.
  const Mat4 viewProjection = camera->ProjectionMatrix(camera->Aspect()) * camera->ViewMatrix();
  const std::vector<Vec2> pixels = {size * 0.5f, Vec2(size.x * 0.2f, size.y * 0.7f), Vec2(size.x, 0.0f)};
  for (const Vec2 pixel : pixels) {
    const Ray ray = camera->ScreenPointToRay(pixel);
    for (const float distance : {5.0f, 100.0f}) {
      const Vec4 clip = viewProjection * Vec4(ray.GetPoint(distance), 1.0f);
      // The perspective divide brings visible points into -1..1 on each axis.
      const Vec3 ndc = Vec3(clip) / clip.w;
      // Maps -1..1 to 0..width: on a screen 390 wide, 0 lands on pixel 195.
      EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * size.x, pixel.x, 0.05f);
      EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * size.y, pixel.y, 0.05f);
      // Both distances lie between the near plane at 0.3 and the far plane at 500, so the depth
      // must fall strictly inside the range.
      EXPECT_GT(ndc.z, -1.0f);
      EXPECT_LT(ndc.z, 1.0f);
    }
    const Vec3 forward = camera->transform().Forward();
    const Vec3 eye = camera->transform().Position();
    // OpenGL's depth convention: the near plane maps to -1 and the far plane to 1.
    for (const auto& [depth, expectedNdcZ] : {std::pair{camera->nearClip, -1.0f}, std::pair{camera->farClip, 1.0f}}) {
      const Vec4 clip = viewProjection * Vec4(eye + forward * depth, 1.0f);
      EXPECT_NEAR(clip.z / clip.w, expectedNdcZ, 1e-3f) << depth;
    }
  }
}

TEST_P(CameraProjectionTest, RightIsRightUpIsUpAndTheFieldOfViewIsVertical) {
  const Transform& t = camera->transform();
  const Vec3 ahead = t.Position() + t.Forward() * 10.0f;
  const Vec3 centre = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, Size().x * 0.5f, 1e-2f);
  EXPECT_NEAR(centre.y, Size().y * 0.5f, 1e-2f);
  EXPECT_GT(camera->WorldToScreenPoint(ahead + t.Right()).x, centre.x);
  EXPECT_GT(camera->WorldToScreenPoint(ahead + t.Up()).y, centre.y);
  // A point behind the camera keeps a negative depth, which lets callers tell it from one in
  // front.
  EXPECT_LT(camera->WorldToScreenPoint(t.Position() - t.Forward()).z, 0.0f);
  // Half the vertical field of view above the axis is the top edge of the screen.
  const Vec3 topEdge = ahead + t.Up() * (10.0f * std::tan(glm::radians(30.0f)));
  // Half of 60 degrees is 30, and 10 x tan(30) is about 5.77 units above the axis at depth 10.
  EXPECT_NEAR(camera->WorldToScreenPoint(topEdge).y, Size().y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(PortraitPhones, CameraProjectionTest, ::testing::Values(Screen{390, 844}, Screen{1080, 2400}),
                         [](const auto& info) {
                           // Gives names such as 390x844; GoogleTest accepts only letters, digits
                           // and underscores in them.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Not parameterised, so these tests run once and not once per screen size.
class MainCameraTest : public testing_support::SceneFixture {};

TEST_F(MainCameraTest, TheTaggedLiveCameraIsMainElseTheFirstLiveOne) {
  EXPECT_EQ(Camera::Main(scene()), nullptr);
  Camera* untagged = Spawn<Camera>("Overview");
  Camera* tagged = Spawn<Camera>("Main Camera");
  tagged->gameObject().tag = "MainCamera";
  // The tag wins although the other camera was spawned first.
  EXPECT_EQ(Camera::Main(scene()), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(scene()), untagged);
  // A disabled component and an inactive object both take a camera out of the choice; with neither
  // left the result is null.
  untagged->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(scene()), nullptr);
}

TEST_F(MainCameraTest, AmongEqualsTheFirstInTheHierarchyWinsWhateverOrderTheyCameAliveIn) {
  GameObject* rig = scene().CreateObject("Rig");
  GameObject* high = scene().CreateObject("High", &rig->transform());
  GameObject* low = scene().CreateObject("Low", &rig->transform());
  GameObject* spare = scene().CreateObject("Spare");
  // Added in the order Spare, Low, High, the reverse of the hierarchy, so picking by age would
  // give a different answer.
  Camera* spareCamera = spare->AddComponent<Camera>();
  Camera* lowCamera = low->AddComponent<Camera>();
  Camera* highCamera = high->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene()), highCamera) << "the rig's subtree comes first, High before its sibling Low";
  high->SetActive(false);
  EXPECT_EQ(Camera::Main(scene()), lowCamera);
  high->SetActive(true);
  EXPECT_EQ(Camera::Main(scene()), highCamera) << "back in its place, though it came alive again last";
  Camera* rigCamera = rig->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene()), rigCamera) << "a parent before its children";
  spare->tag = "MainCamera";
  EXPECT_EQ(Camera::Main(scene()), spareCamera) << "the tag outranks the order";
}

TEST_F(MainCameraTest, ALensOrScreenThatCannotProjectIsReportedNotDividedBy) {
  int warnings = 0;
  // The comparison adds 1 for a warning and 0 for other levels.
  Log::SetSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
  Camera* camera = Spawn<Camera>("Main Camera");
  camera->nearClip = 0.0f;
  camera->fieldOfView = 0.0f;
  runtime.screen = {0, 0};
  const Vec3 point = camera->WorldToScreenPoint(Vec3(1.0f, 2.0f, 5.0f));
  const Mat4 projection = camera->ProjectionMatrix(-1.0f);
  const Ray ray = camera->ScreenPointToRay(Vec2(NAN, 3.0f));
  // Repeats of faults already met above, which must not raise the count.
  camera->ScreenPointToRay(Vec2(NAN, 3.0f));
  camera->WorldToScreenPoint(Vec3(0.0f));
  Log::ResetSink();
  // Field of view, near clip, screen, aspect and pixel: each said once, however often it is used.
  EXPECT_EQ(warnings, 5);
  EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
  // These two entries carry the risky divisions: the first depends on field of view and aspect,
  // the second on the near and far planes.
  EXPECT_TRUE(std::isfinite(projection[0][0]) && std::isfinite(projection[3][2]));
  EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.y));
}

}  // namespace
