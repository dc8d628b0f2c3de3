#pragma once
// What the player sees of the real level, measured from the scene: how tall a figure stands on
// the screen, where a field point appears, and how far the view slides from one frame to the
// next. Used by the framing checks; with ENDZONE_FIGURE_PNG_DIR set they also save their frames.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/PngImage.h"
#include "content/LevelScene.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/render/MeshRenderer.h"
#include "render/RenderFixture.h"

namespace render_tests {

/// Saves the frame as `name`.png when asked to (for looking at, not for checking).
inline void KeepFrame(const Frame& frame, const std::string& name) {
  const char* folder = std::getenv("ENDZONE_FIGURE_PNG_DIR");
  if (!folder) return;
  std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
      << app::EncodePng(frame.rgba, frame.width, frame.height);
}

/// A screen rectangle in pixels (origin bottom-left); empty when nothing was seen.
struct ScreenBox {
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  bool Empty() const { return right < left; }
  float Height() const { return Empty() ? 0.0f : top - bottom; }
  void Add(engine::Vec3 p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
};

/// A pose of the main camera, kept to compare frames.
struct ViewPose {
  engine::Vec3 position{0.0f};
  engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;

  /// Where `world` appears in pixels on a `width` x `height` screen (z: depth along the view).
  engine::Vec3 Project(engine::Vec3 world, float width, float height) const {
    const engine::Vec3 local = glm::inverse(rotation) * (world - position);
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = width / height;
    return {(local.x / (local.z * tanHalf * aspect) * 0.5f + 0.5f) * width,
            (local.y / (local.z * tanHalf) * 0.5f + 0.5f) * height, local.z};
  }
};

/// The real level scene at seed 1, drawn through its own cameras.
class LevelLookTest : public RenderFixture {
 protected:
  void LoadLevel(int level, int width = 390, int height = 844) {
    width_ = width;
    height_ = height;
    runtime.screen = {width, height};
    prefs.SetInt("LevelNumber", level);
    content::RegisterScenes(runtime.scenes);
    runtime.scenes.LoadSceneNow(0);
  }

  engine::Camera& MainCamera() { return *engine::Camera::Main(scene()); }
  ViewPose Pose() {
    const engine::Camera& camera = MainCamera();
    return {camera.transform().Position(), camera.transform().Rotation(), camera.fieldOfView};
  }

  /// The screen box of every mesh drawn under `root` (its vertices projected one by one),
  /// leaving out objects named in `skip` and everything under them.
  ScreenBox Bounds(const engine::Transform& root, const std::vector<std::string>& skip = {}) {
    ScreenBox box;
    const engine::Camera& camera = MainCamera();
    Collect(root, skip, [&](engine::Vec3 world) {
      const engine::Vec3 p = camera.WorldToScreenPoint(world);
      if (p.z > 0.0f) box.Add(p);
    });
    return box;
  }
  /// The runner's figure on screen (his marker and effects left out).
  ScreenBox RunnerBounds() {
    return Bounds(scene().Find("PlayerBody")->transform(), {"ActionArea", "Effects", "Ball"});
  }
  engine::Vec3 Screen(engine::Vec3 world) { return MainCamera().WorldToScreenPoint(world); }

  /// One frame with the finger at field point (x, z) on the surface, in `phase`.
  void FingerAt(engine::TouchPhase phase, float x, float z) {
    const engine::Vec3 p = Screen({x, 2.0f, z});
    driver.StepFrame(kFrame, {engine::Touch{0, phase, {p.x, p.y}, {0.0f, 0.0f}}});
  }
  void TapScreen(float x, float y) {
    driver.StepFrame(kFrame, {engine::Touch{0, engine::TouchPhase::Began, {x, y}, {0.0f, 0.0f}}});
    driver.StepFrame(kFrame, {engine::Touch{0, engine::TouchPhase::Ended, {x, y}, {0.0f, 0.0f}}});
  }
  /// Draws through `points` (field x, z), `framesPerLeg` moved frames between two of them, and
  /// lifts on the last unless `lift` is false. `eachFrame` runs after every frame.
  template <class EachFrame>
  void DrawRoute(const std::vector<engine::Vec2>& points, int framesPerLeg, bool lift, EachFrame eachFrame) {
    FingerAt(engine::TouchPhase::Began, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) {
      for (int f = 1; f <= framesPerLeg; ++f) {
        const engine::Vec2 at = glm::mix(points[i - 1], points[i], static_cast<float>(f) / framesPerLeg);
        FingerAt(engine::TouchPhase::Moved, at.x, at.y);
        eachFrame();
      }
    }
    if (lift) FingerAt(engine::TouchPhase::Ended, points.back().x, points.back().y);
  }
  void DrawRoute(const std::vector<engine::Vec2>& points, int framesPerLeg = 10, bool lift = true) {
    DrawRoute(points, framesPerLeg, lift, [] {});
  }

  /// How far the view slid between two poses: the largest on-screen move, in pixels, of ground
  /// points that `before` showed at the centre and towards the four sides of the screen.
  float ViewMove(const ViewPose& before, const ViewPose& after) const {
    float largest = 0.0f;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const engine::Vec2 probes[] = {{0.5f, 0.5f}, {0.2f, 0.5f}, {0.8f, 0.5f}, {0.5f, 0.25f}, {0.5f, 0.75f}};
    for (engine::Vec2 probe : probes) {
      const engine::Vec3 world = GroundUnder(before, probe);
      const engine::Vec3 a = before.Project(world, w, h);
      const engine::Vec3 b = after.Project(world, w, h);
      largest = std::max(largest, glm::length(engine::Vec2(a.x - b.x, a.y - b.y)));
    }
    return largest;
  }

  int width_ = 390;
  int height_ = 844;

 private:
  template <class Visit>
  static void Collect(const engine::Transform& node, const std::vector<std::string>& skip, Visit&& visit) {
    const engine::GameObject& object = node.gameObject();
    if (!object.ActiveInHierarchy()) return;
    if (std::find(skip.begin(), skip.end(), object.name) != skip.end()) return;
    if (const auto* renderer = object.GetComponent<engine::MeshRenderer>();
        renderer && renderer->IsActiveAndEnabled() && renderer->drawn && renderer->mesh) {
      for (const engine::Vec3& p : renderer->mesh->Positions()) visit(node.TransformPoint(p));
    }
    for (const engine::Transform* child : node.Children()) Collect(*child, skip, visit);
  }

  /// The point of the field's surface (y = 2) seen at `fraction` of the screen, or a point 60
  /// units ahead when that ray misses the ground.
  engine::Vec3 GroundUnder(const ViewPose& pose, engine::Vec2 fraction) const {
    const float tanHalf = std::tan(glm::radians(pose.fieldOfView) * 0.5f);
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    const engine::Vec3 local((fraction.x * 2.0f - 1.0f) * tanHalf * aspect, (fraction.y * 2.0f - 1.0f) * tanHalf, 1.0f);
    const engine::Vec3 direction = glm::normalize(pose.rotation * local);
    if (direction.y < -1e-3f) {
      const float t = (2.0f - pose.position.y) / direction.y;
      if (t > 0.0f && t < 200.0f) return pose.position + direction * t;
    }
    return pose.position + direction * 60.0f;
  }
};

}  // namespace render_tests
