/*
 * Keeps one set of GL object names and a size that stand either for owned renderbuffers or, with
 * all names at 0, for the window. Because framebuffer 0 is the window in GL, binding, blitting and
 * reading run the same code in both modes. Resize or UseWindow must set the size first, since the
 * viewport, copies and pixel reads all take it from there. Release is the common way back to the
 * empty state, used when switching modes, remaking buffers, failing and being destroyed.
 */
#include "engine/render/gl/GlRenderTarget.h"

#include <algorithm>

namespace engine {

GlRenderTarget::~GlRenderTarget() { Release(); }

// Zeroing the names makes a second call harmless and lets Resize see that nothing is left to
// reuse.
void GlRenderTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
  window_ = false;
}

void GlRenderTarget::UseWindow(int width, int height, bool windowHasDepth) {
  // Only the switch from owned buffers frees anything; later calls just store the size and depth
  // flag.
  if (!window_) Release();
  window_ = true;
  windowHasDepth_ = windowHasDepth;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

bool GlRenderTarget::Resize(int width, int height, bool withDepth) {
  // Clamping comes before the comparison, so a repeated 0 x 0 request matches the stored 1 x 1 and
  // returns early.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // In window mode framebuffer_ is 0, so this is false even at an equal size, and the Release
  // below ends window mode.
  const bool sameColor = framebuffer_ && width == width_ && height == height_;
  if (sameColor && withDepth == HasDepth()) return true;
  if (sameColor) {
    // Only the depth buffer comes or goes (the render scale left or reached 1): the colour
    // buffer stays, so the two never take memory side by side.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (!withDepth) {
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
      glDeleteRenderbuffers(1, &depth_);
      depth_ = 0;
    }
  } else {
    Release();
    width_ = width;
    height_ = height;
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  }
  // Serves both paths: a new framebuffer and a kept one gaining depth. Either way it is still
  // bound here.
  if (withDepth && !depth_) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Failure drops the colour buffer too, leaving a 0 x 0 target whose names refer to the window.
  if (!complete) Release();
  return complete;
}

void GlRenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

void GlRenderTarget::BlitToWindow(int windowWidth, int windowHeight) const {
  if (!window_) Blit(0, windowWidth, windowHeight);
}

void GlRenderTarget::BlitTo(const GlRenderTarget& destination) const {
  Blit(destination.framebuffer_, destination.width_, destination.height_);
}

void GlRenderTarget::Blit(GLuint destination, int width, int height) const {
  // The scissor would clip the copy.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
  // Between equal sizes the filter changes nothing, but a software driver copies memory for
  // GL_NEAREST and filters every pixel for GL_LINEAR (0.3 against 7 ms at 1080 x 2400 on 2 cores).
  const GLenum filter = width == width_ && height == height_ ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, filter);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> GlRenderTarget::ReadPixels() const {
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height_));
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  for (int row = 0; row < height_; ++row) {
    // GL returns the bottom row first. At 3 x 2 pixels a row is 12 bytes, so row 0 lands at byte
    // 12 and row 1 at byte 0.
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row)), rowBytes,
                topDown.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(height_ - 1 - row)));
  }
  return topDown;
}

}  // namespace engine
