// endzone: draw a route, outrun the chasers, score, and knock the boss over the tiles.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/LevelScene.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"

int main(int argc, char** argv) {
  long frames = 600;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--headless") continue;
    if (arg == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      frames = std::strtol(argv[++i], &end, 10);
      if (!end || *end != '\0' || frames < 0) {
        std::fprintf(stderr, "endzone: --frames takes a whole number of frames, not '%s'\n", argv[i]);
        return 2;
      }
      continue;
    }
    std::fprintf(stderr, "endzone: unknown flag '%s'\n", argv[i]);
    return 2;
  }
  engine::Runtime runtime;
  engine::FrameDriver driver(runtime);
  content::RegisterScenes(runtime.scenes);
  if (!runtime.scenes.LoadSceneNow(0)) return 1;
  for (long frame = 0; frame < frames; ++frame) driver.StepFrame(1.0f / 60.0f);
  return 0;
}
