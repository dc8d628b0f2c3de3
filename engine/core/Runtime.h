#pragma once
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"

namespace engine {

/// Everything one running game owns: its clock, this frame's input and its scenes. The frame
/// driver advances it. One runtime is current at a time (the app's, or a test fixture's); the
/// static service look-ups of the game go through `Runtime::Current()`.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The screen (or window, or offscreen target) in pixels; cameras project onto it.
  struct Screen {
    int width = 390;
    int height = 844;
  };

  Clock clock;
  Input input;
  Screen screen;
  SceneManager scenes{*this};

  /// The scene loaded now.
  Scene& ActiveScene() { return scenes.Active(); }

  /// The runtime made most recently and still alive. Aborts if there is none: game code only
  /// runs inside a runtime.
  static Runtime& Current();
  static bool HasCurrent();

 private:
  Runtime* previous_ = nullptr;
};

}  // namespace engine
