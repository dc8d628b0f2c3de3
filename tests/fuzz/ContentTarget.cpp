// Fuzz target: the content file (--content). A file is refused with one line naming what is wrong,
// or accepted; an accepted file builds the level it describes and plays a few frames of it.
#include <cstdint>
#include <string>

#include "content/LevelScene.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Runtime runtime;
  engine::MemoryPreferenceStore prefs;
  runtime.UsePreferences(&prefs);
  // Warnings about odd values are part of an accepted file's life, not findings.
  runtime.logSink = [](engine::LogLevel, std::string_view) {};
  const engine::Runtime::CurrentScope scope = runtime.MakeCurrent();

  const auto used = content::UseLevelJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (used.HasError()) {
    const std::string& message = used.GetError().message;
    FUZZ_CHECK(!message.empty(), "a refusal without a reason");
    FUZZ_CHECK(message.find('\n') == std::string::npos, "an error that is not one line");
    return 0;
  }
  content::RegisterScenes(runtime.scenes);
  FUZZ_CHECK(runtime.scenes.LoadSceneNow(0), "an accepted file did not build its level");
  engine::FrameDriver driver(runtime);
  for (int frame = 0; frame < 10; ++frame) driver.StepFrame(1.0f / 60.0f);
  return 0;
}
