#pragma once
#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>

namespace engine {

/// Our own framebuffer: an RGBA8 colour buffer and a 24-bit depth buffer of the screen's size.
/// The renderer draws into it; the app shows it with BlitToWindow, and screenshots and image
/// checks read it back. Needs a current GL context for its whole life.
class GlRenderTarget {
 public:
  GlRenderTarget() = default;
  ~GlRenderTarget();
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  /// (Re)makes the buffers at `width` x `height` pixels when the size changed; false when the
  /// driver refuses the framebuffer.
  bool Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  /// Makes it the framebuffer that draws go to, viewport included.
  void Bind() const;
  /// Copies the colour buffer to the window's framebuffer of `windowWidth` x `windowHeight`.
  void BlitToWindow(int windowWidth, int windowHeight) const;
  /// Blocks until every draw sent so far has finished (for honest frame timings).
  void WaitUntilDrawn() const { glFinish(); }
  /// Waits for the drawing to finish and returns the pixels as RGBA bytes, top row first (as
  /// image files store them).
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  void Release();
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
