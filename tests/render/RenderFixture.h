#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GlWindow.h"
#include "engine/camera/Camera.h"
#include "engine/math/Rgba.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlRenderer.h"
#include "support/SceneFixture.h"

namespace render_tests {

/// 8-bit colour as read back from the frame.
struct Rgb8 {
  int r = 0, g = 0, b = 0;
};

inline Rgb8 ToRgb8(engine::Rgba c) {
  const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

/// One read-back frame, probed in screen pixels (origin bottom-left, y up, like touches).
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // top row first

  Rgb8 At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

/// Checks one pixel against a colour, `tolerance` steps per channel.
inline ::testing::AssertionResult PixelNear(const Frame& frame, int x, int y, Rgb8 expected, int tolerance = 6) {
  const Rgb8 got = frame.At(x, y);
  if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
      std::abs(got.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", "
                                       << got.b << "), expected (" << expected.r << ", " << expected.g << ", "
                                       << expected.b << ") within " << tolerance;
}

/// A scene fixture that also draws: one hidden offscreen GL window and renderer for the whole
/// suite (making them bakes the font), a fresh scene per test.
class RenderFixture : public testing_support::SceneFixture {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    auto window = app::GlWindow::Open({390, 844, false, "render tests"});
    if (window.HasError()) {
      setupError_ = window.GetError().message;
      return;
    }
    window_ = std::move(window).Value().release();
    auto renderer = engine::GlRenderer::Create({});
    if (renderer.HasError()) {
      setupError_ = renderer.GetError().message;
      return;
    }
    renderer_ = std::move(renderer).Value().release();
    target_ = new engine::GlRenderTarget();
  }
  static void TearDownTestSuite() {
    delete target_;
    delete renderer_;
    delete window_;
    target_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  void SetUp() override { ASSERT_TRUE(setupError_.empty()) << setupError_; }

  /// A main camera at `position` looking at `target`, with a plain background.
  engine::Camera* SpawnCamera(engine::Vec3 position, engine::Vec3 target, engine::Rgba background) {
    engine::GameObject* object = scene().CreateObject("Main Camera");
    object->tag = "MainCamera";
    object->transform().SetPosition(position);
    object->transform().LookAt(target);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->backgroundColor = background;
    return camera;
  }

  /// Runs one frame at `width` x `height` pixels, the 3D scene drawn at `renderScale` into a
  /// screen target with or without a depth buffer, and reads it back.
  Frame DrawFrame(int width = 390, int height = 844, float renderScale = 1.0f, bool withDepth = true) {
    runtime.screen = {width, height};
    // By value: the hook stays set after this returns, and later frames draw through it too.
    driver.SetRenderHook([this, width, height, renderScale, withDepth](engine::Scene& s) {
      target_->Resize(width, height, withDepth);
      renderer_->Render(s, *target_, renderScale);
    });
    StepFrames(1);
    return Frame{target_->Width(), target_->Height(), target_->ReadPixels()};
  }

  /// Runs one frame with the renderer counting fragments instead of shading (its overdraw pass)
  /// and returns the mean count per pixel.
  double CountFragments(int width = 390, int height = 844) {
    runtime.screen = {width, height};
    double perPixel = -1.0;
    driver.SetRenderHook([this, width, height, &perPixel](engine::Scene& s) {
      target_->Resize(width, height, true);
      perPixel = renderer_->CountFragments(s, *target_);
    });
    StepFrames(1);
    driver.SetRenderHook({});
    return perPixel;
  }

  const engine::GlRenderer& Renderer() const { return *renderer_; }

 private:
  static inline std::string setupError_;
  static inline app::GlWindow* window_ = nullptr;
  static inline engine::GlRenderer* renderer_ = nullptr;
  static inline engine::GlRenderTarget* target_ = nullptr;
};

}  // namespace render_tests
