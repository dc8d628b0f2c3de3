#pragma once
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"

namespace testing_support {

/// One runtime with one scene (build index 0) for a test: spawn objects, step frames or seconds,
/// reload. Preferences go to a memory store; the random generator is seeded.
class SceneFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  SceneFixture() {
    runtime.UsePreferences(&prefs);
    runtime.random.Seed(1);
    runtime.scenes.Register(0, "Test", [this](engine::Scene& scene) {
      if (buildScene) buildScene(scene);
    });
    runtime.scenes.LoadSceneNow(0);
  }

  engine::Scene& scene() { return runtime.ActiveScene(); }

  /// A new root object named `name` carrying a fresh T (woken at once).
  template <class T, class... Args>
  T* Spawn(std::string name = "Object", Args&&... args) {
    return scene().CreateObject(std::move(name))->template AddComponent<T>(std::forward<Args>(args)...);
  }

  /// Runs `frames` frames of `realDelta` real seconds each, without touches.
  void StepFrames(int frames, float realDelta = kFrame) {
    for (int i = 0; i < frames; ++i) driver.StepFrame(realDelta);
  }
  /// Runs frames of 1/60 s until `seconds` of real time have passed (rounded to whole frames).
  void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds / kFrame + 0.5f)); }
  /// Asks for a reload of scene 0 and runs the frame that performs it.
  void Reload() {
    runtime.scenes.LoadScene(0);
    StepFrames(1);
  }

  engine::MemoryPreferenceStore prefs;
  engine::Runtime runtime;
  engine::FrameDriver driver{runtime};
  /// Rebuilds scene 0 at every load; set before `Reload()`.
  std::function<void(engine::Scene&)> buildScene;
};

}  // namespace testing_support
