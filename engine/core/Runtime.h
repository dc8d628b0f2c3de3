#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/RuntimeParts.h"
#include "engine/time/Clock.h"

namespace engine {

/// Everything one running game owns: its clock, this frame's input, its scenes, its audio
/// backend and the services the content keeps per run, on top of its platform parts (random
/// generator, preferences, haptics, event bus and log sink; see RuntimeParts). Nothing else of a
/// run is process-wide, so two runtimes can live side by side in one process. Components reach
/// their own runtime (`Component::runtime()`); code with no component at hand uses the current
/// one, which the frame driver sets for the frame it runs.
class Runtime : public RuntimeParts {
 public:
  /// Makes the new runtime current on this thread (until another is made or made current).
  Runtime();
  /// Unloads the scenes (this runtime current for their OnDestroy hooks); the most recently
  /// made runtime still alive becomes current, if this one was.
  ~Runtime();

  /// The screen (or window, or offscreen target) in pixels; cameras project onto it.
  struct Screen {
    int width = 390;
    int height = 844;
  };

  Clock clock;
  Input input;
  Screen screen;

  /// The audio backend new playback uses; a null backend until UseAudioBackend.
  const std::shared_ptr<engine::AudioBackend>& AudioBackend() const { return audio_; }
  /// Makes `backend` the one in use; null goes back to a fresh null backend.
  void UseAudioBackend(std::shared_ptr<engine::AudioBackend> backend);

  /// This runtime's instance of `T` (default-constructed on first use), for state the content
  /// keeps for a whole run, such as the tuning file. Lives as long as the runtime.
  template <class T>
  T& Service();

  SceneManager scenes{*this};

  /// The scene loaded now.
  Scene& ActiveScene() { return scenes.Active(); }

  /// The current runtime on this thread. Aborts if there is none: game code only runs inside a
  /// runtime.
  static Runtime& Current();

 private:
  std::shared_ptr<engine::AudioBackend> audio_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

template <class T>
T& Runtime::Service() {
  auto it = services_.find(std::type_index(typeid(T)));
  if (it == services_.end()) it = services_.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
  return *static_cast<T*>(it->second.get());
}

}  // namespace engine
