/*
 * Brings up SDL video, a window and a GLES context in that order, since each needs the one before,
 * and takes them down in reverse. Open undoes what it has already built when a later stage fails,
 * so a GlWindow object exists only with all three in place and its destructor can release them
 * without checks.
 */
#include "app/GlWindow.h"

#include <GLES3/gl3.h>

#include "engine/platform/Log.h"
#include "engine/render/gl/DriverAllocationScope.h"

namespace app {
namespace {

std::string GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  // glGetString gives null on an error, and a std::string must not be built from null.
  return text ? text : "unknown";
}

}  // namespace

engine::Result<std::unique_ptr<GlWindow>> GlWindow::Open(const Settings& settings) {
  const engine::DriverAllocationScope driverSetUp;  // what the driver keeps is not ours
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return engine::Error{std::string("endzone: no video driver (") + SDL_GetError() + ")"};
  }
  // SDL reads these attributes while it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // A shown window's frames are drawn straight into it, the 3D scene with a depth test; a hidden
  // one is never drawn into (headless frames have a framebuffer of their own).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.visible ? 24 : 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.visible ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
  SDL_Window* window = SDL_CreateWindow(settings.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.width, settings.height, flags);
  if (!window) {
    // Copied before the clean-up, because later SDL calls may replace the error text.
    const std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return engine::Error{"endzone: cannot open a window (" + error + ")"};
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return engine::Error{"endzone: no OpenGL ES 3.0 driver (" + error + ")"};
  }
  SDL_GL_MakeCurrent(window, context);
  // The swap interval applies to the current context, so this comes after SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(settings.visible ? 1 : 0);
  int depthBits = 0;
  // The depth size set earlier is only a request; this asks what the context really got, and
  // HasDepth() reports that.
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);

  engine::Log::Info(std::string("video driver ") + SDL_GetCurrentVideoDriver() + ", GL_VERSION " +
                    GlString(GL_VERSION) + ", GL_RENDERER " + GlString(GL_RENDERER));
  return std::unique_ptr<GlWindow>(new GlWindow(window, context, depthBits > 0));
}

GlWindow::~GlWindow() {
  // The context goes before its window, and the video subsystem last, matching the one successful
  // SDL_InitSubSystem in Open.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Vec2 GlWindow::DrawableSize() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

engine::Vec2 GlWindow::WindowSize() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

void GlWindow::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace app

