#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/EventBus.h"
#include "engine/platform/HapticsService.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RandomGenerator.h"
#include "engine/time/Clock.h"

namespace engine {

/// Everything one running game owns: its clock, this frame's input, its scenes, its random
/// generator, preferences, haptics, event bus, audio backend and log sink, and the services the
/// content keeps per run. There is no other process-wide state, so two runtimes can live side by
/// side in one process. Components reach their own runtime (`Component::runtime()`); code with no
/// component at hand uses the current one, which the frame driver sets for the frame it runs.
class Runtime {
 public:
  /// Makes the new runtime current (until another is made or made current).
  Runtime();
  /// Unloads the scenes (this runtime current for their OnDestroy hooks); the most recently
  /// made runtime still alive becomes current, if this one was.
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
  EventBus events;
  RandomGenerator random;
  HapticsService haptics{events};
  /// Receives this runtime's log messages; empty: one line on stderr.
  Log::Sink logSink;

  /// The preference store in use: the runtime's own memory store until UsePreferences.
  PreferenceStore& Preferences() { return preferences_ ? *preferences_ : memoryPreferences_; }
  /// Makes `store` the one in use (the caller keeps it alive while it is); null goes back to
  /// the runtime's memory store.
  void UsePreferences(PreferenceStore* store) { preferences_ = store; }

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

  /// Makes this runtime current until the returned scope ends; then the one before is current
  /// again. The frame driver wraps each frame in one.
  class CurrentScope {
   public:
    explicit CurrentScope(Runtime& runtime);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    Runtime* previous_;
  };
  [[nodiscard]] CurrentScope MakeCurrent() { return CurrentScope(*this); }

  /// The current runtime. Aborts if there is none: game code only runs inside a runtime.
  static Runtime& Current();
  static bool HasCurrent();

 private:
  MemoryPreferenceStore memoryPreferences_;
  PreferenceStore* preferences_ = nullptr;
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
