// endzone in a browser: the app core runs one frame per animation frame. The page (index.html)
// turns its address into the executable's flags, so `?seed=2&events=1` is `--seed 2 --events`.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"

namespace {

struct WebRun {
  std::unique_ptr<app::App> app;
  bool scripted = false;
  bool drewAFrame = false;
};
WebRun* gRun = nullptr;  // lives as long as the page

// The run is over (script ended, --frames reached): results out, then tell the page.
void EndRun(int status) {
  if (gRun->scripted) std::printf("{\"event\":\"ScriptEnd\",\"status\":%d}\n", status);
  std::fflush(stdout);
  EM_ASM({ if (Module.onRunEnded) Module.onRunEnded($0); }, status);
}

void RunOneFrame() {
  const app::App::FrameOutcome outcome = gRun->app->RunFrame();
  if (outcome == app::App::FrameOutcome::kRan && !gRun->drewAFrame) {
    gRun->drewAFrame = true;
    EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });  // the loading bar gives way
  }
  if (outcome != app::App::FrameOutcome::kEnded) return;
  emscripten_cancel_main_loop();
  EndRun(gRun->app->Finish());
}

}  // namespace

// For the page's tests: the game's clock, which stands still while the page is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE double endzone_game_seconds() { return gRun && gRun->app ? gRun->app->GameSeconds() : 0.0; }

// The page's touchcancel: SDL would report the fingers as lifted, which finishes a route.
extern "C" EMSCRIPTEN_KEEPALIVE void endzone_cancel_touches() {
  if (gRun && gRun->app) gRun->app->CancelTouches();
}

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const auto parsed = app::ParseArguments(arguments);
  gRun = new WebRun;
  if (parsed.HasError()) {
    std::fprintf(stderr, "%s\n", parsed.GetError().message.c_str());
    EndRun(app::kExitBadInput);
    return app::kExitBadInput;
  }
  gRun->scripted = parsed.Value().scriptFile.has_value();
  gRun->app = std::make_unique<app::App>(parsed.Value(), app::AppHooks{});
  if (auto status = gRun->app->Start()) {
    EndRun(*status);
    return *status;
  }
  // 0 frames a second: the browser's own pace, one frame per requestAnimationFrame.
  emscripten_set_main_loop(RunOneFrame, 0, false);
  return 0;
}
