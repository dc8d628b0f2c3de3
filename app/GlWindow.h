#pragma once
#include <memory>
#include <string>
#include <variant>

#include <SDL.h>

#include "engine/math/Vec.h"

#include "engine/core/Result.h"

namespace app {

/// An SDL window with an OpenGL ES 3.0 context, current on this thread for the window's life.
/// Visible: the portrait game window (resizable, high-DPI aware, vsync). Hidden: an offscreen
/// window for headless rendering (no vsync), which works under SDL's offscreen video driver
/// without a display. Start-up logs the video driver, GL_VERSION and GL_RENDERER.
class GlWindow {
 public:
  struct Settings {
    int width = 390;   // SDL window units (logical pixels)
    int height = 844;
    bool visible = true;
    const char* title = "endzone";
  };

  /// Initialises SDL's video and opens the window and context; the error is one line saying
  /// what is missing (no video driver, no GLES 3 driver).
  static engine::Result<std::unique_ptr<GlWindow>> Open(const Settings& settings);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  /// The size of what GL draws into, pixels (larger than the window size on high-DPI screens).
  engine::Vec2 DrawableSize() const;
  /// The window size in SDL's units, which mouse positions use.
  engine::Vec2 WindowSize() const;
  /// Shows what was drawn into the window's framebuffer (waits for vsync when visible).
  void Present();
  Uint32 WindowId() const { return SDL_GetWindowID(window_); }
  /// Whether the window's framebuffer has a depth buffer (a shown window asks for one).
  bool HasDepth() const { return hasDepth_; }

 private:
  GlWindow(SDL_Window* window, SDL_GLContext context, bool hasDepth)
      : window_(window), context_(context), hasDepth_(hasDepth) {}
  SDL_Window* window_;
  SDL_GLContext context_;
  bool hasDepth_;
};

}  // namespace app
