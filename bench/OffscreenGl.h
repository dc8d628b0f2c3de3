#pragma once
// The offscreen window and renderer the rendering benchmarks draw with.
#include <SDL.h>

#include <cstdio>
#include <memory>

#include "app/GlWindow.h"
#include "engine/render/gl/GlRenderer.h"

namespace bench {

/// A hidden 390 x 844 window on SDL's offscreen driver (no display needed) and a GL renderer;
/// `ok` is false, with the reason on stderr, when either could not be made.
struct OffscreenGl {
  std::unique_ptr<app::GlWindow> window;
  std::unique_ptr<engine::GlRenderer> renderer;
  bool ok = false;

  OffscreenGl() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    auto opened = app::GlWindow::Open({390, 844, false, "bench"});
    if (opened.HasError()) {
      std::fprintf(stderr, "%s\n", opened.GetError().message.c_str());
      return;
    }
    window = std::move(opened).Value();
    auto made = engine::GlRenderer::Create({});
    if (made.HasError()) {
      std::fprintf(stderr, "%s\n", made.GetError().message.c_str());
      return;
    }
    renderer = std::move(made).Value();
    ok = true;
  }
};

}  // namespace bench
