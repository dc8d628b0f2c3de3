#pragma once
#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>

namespace engine {

/// Where the renderer draws: our own framebuffer (an RGBA8 colour buffer and, unless left out, a
/// 24-bit depth buffer) or the window's. Headless runs, screenshots and image checks draw into
/// one of the screen's size and read it back; a window's frames go straight to the window; the
/// renderer draws the 3D scene into one of its own when the render scale is below 1. Needs a
/// current GL context for its whole life.
class GlRenderTarget {
 public:
  GlRenderTarget() = default;
  ~GlRenderTarget();
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  /// (Re)makes the buffers at `width` x `height` pixels (at least 1) when the size or the depth
  /// buffer's presence changed; false when the driver refuses the framebuffer. A target that only
  /// takes a scaled-up scene and the UI needs no depth buffer (10 MiB saved at 1080 x 2400).
  bool Resize(int width, int height, bool withDepth = true);
  /// Makes it stand for the window's framebuffer of `width` x `height` pixels instead, freeing its
  /// own buffers: draws then go straight to the window, which has a depth buffer when
  /// `windowHasDepth`. Cheap enough to call every frame.
  void UseWindow(int width, int height, bool windowHasDepth);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HasDepth() const { return window_ ? windowHasDepth_ : depth_ != 0; }

  /// Makes it the framebuffer that draws go to, viewport included.
  void Bind() const;
  /// Copies the colour buffer to the window's framebuffer of `windowWidth` x `windowHeight`
  /// (nothing to do for the window's own).
  void BlitToWindow(int windowWidth, int windowHeight) const;
  /// Copies the colour buffer over the whole of `destination`, scaled with linear filtering;
  /// leaves no framebuffer bound.
  void BlitTo(const GlRenderTarget& destination) const;
  /// Blocks until every draw sent so far has finished (for honest frame timings).
  void WaitUntilDrawn() const { glFinish(); }
  /// Waits for the drawing to finish and returns the pixels as RGBA bytes, top row first (as
  /// image files store them).
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  void Release();
  void Blit(GLuint destination, int width, int height) const;
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool window_ = false;  // framebuffer 0, the window's; none of the buffers above are ours
  bool windowHasDepth_ = false;
};

}  // namespace engine
