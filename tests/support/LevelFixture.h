#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelScene.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "support/EventLog.h"
#include "engine/platform/PreferenceStore.h"

namespace testing_support {

/// The real level scene in a headless runtime, with a memory preference store and a log of the
/// game's events. Touches are pushed in frame by frame; field points are projected through the
/// main camera of the moment.
class LevelFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit LevelFixture(int level = 1, std::uint64_t seed = 7) {
    runtime.UsePreferences(&prefs);
    prefs.SetInt("LevelNumber", level);
    runtime.random.Seed(seed);
    content::RegisterScenes(runtime.scenes);
    runtime.scenes.LoadSceneNow(0);
  }
  engine::Scene& scene() { return runtime.ActiveScene(); }

  void StepFrames(int frames, std::vector<engine::Touch> touches = {}) {
    for (int i = 0; i < frames; ++i) driver.StepFrame(kFrame, touches);
  }
  void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds / kFrame + 0.5f)); }

  /// The screen pixel where the field point (x, z) on the surface appears now.
  engine::Vec2 ScreenOf(float x, float z, float surfaceY = 2.0f) {
    engine::Camera* camera = engine::Camera::Main(scene());
    const engine::Vec3 p = camera->WorldToScreenPoint({x, surfaceY, z});
    return {p.x, p.y};
  }
  engine::Touch Finger(engine::TouchPhase phase, engine::Vec2 at) { return {0, phase, at, {0.0f, 0.0f}}; }

  /// Finger down on the first field point, one moved frame per point after it, lift on the last.
  void Stroke(const std::vector<engine::Vec2>& fieldPoints) {
    driver.StepFrame(kFrame, {Finger(engine::TouchPhase::Began, ScreenOf(fieldPoints[0].x, fieldPoints[0].y))});
    for (std::size_t i = 1; i < fieldPoints.size(); ++i) {
      driver.StepFrame(kFrame, {Finger(engine::TouchPhase::Moved, ScreenOf(fieldPoints[i].x, fieldPoints[i].y))});
    }
    const engine::Vec2 last = fieldPoints.back();
    driver.StepFrame(kFrame, {Finger(engine::TouchPhase::Ended, ScreenOf(last.x, last.y))});
  }
  void Tap(engine::Vec2 pixel = {195.0f, 422.0f}) {
    driver.StepFrame(kFrame, {Finger(engine::TouchPhase::Began, pixel)});
    driver.StepFrame(kFrame, {Finger(engine::TouchPhase::Ended, pixel)});
  }

  /// The events named `name` so far.
  std::vector<nlohmann::json> Events(const std::string& name) const { return events.Named(name); }

  engine::MemoryPreferenceStore prefs;
  engine::Runtime runtime;
  EventLog events{runtime};
  engine::FrameDriver driver{runtime};
};

}  // namespace testing_support
