#pragma once
#include "engine/platform/EventBus.h"
#include "engine/platform/HapticsService.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RandomGenerator.h"

namespace engine {

class Runtime;

/// The platform half of a runtime (engine/core/Runtime.h builds on it): the event bus, the
/// random generator, haptics, the preference store in use and the log sink of one run, and which
/// run is current on the calling thread. The facades for code with no runtime at hand
/// (GameEvents, Random, Haptics, Preferences, Log) reach the current one through here, so they
/// and these parts know nothing of the scenes, clock or audio a runtime adds on top. Only a
/// Runtime is made of these parts; it lives and ends on the thread that made it.
class RuntimeParts {
 public:
  RuntimeParts(const RuntimeParts&) = delete;
  RuntimeParts& operator=(const RuntimeParts&) = delete;

  EventBus events;
  RandomGenerator random;
  HapticsService haptics{events};
  /// Receives this runtime's log messages; empty: one line on stderr.
  Log::Sink logSink;

  /// The preference store in use: the runtime's own memory store until UsePreferences.
  PreferenceStore& Preferences() { return preferences_ ? *preferences_ : memoryPreferences_; }
  /// Makes `store` the one in use (the caller keeps it alive while it is); null goes back to
  /// the runtime's memory store, which keeps what was written to it.
  void UsePreferences(PreferenceStore* store) { preferences_ = store; }

  /// Makes this runtime current on the calling thread until the scope ends; then the one before
  /// is current again, unless it ended meanwhile (then the newest runtime still alive is).
  class CurrentScope {
   public:
    explicit CurrentScope(RuntimeParts& runtime);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    RuntimeParts* previous_;
  };
  [[nodiscard]] CurrentScope MakeCurrent() { return CurrentScope(*this); }

  /// The parts of the current runtime. Aborts if there is none: game code only runs inside one.
  static RuntimeParts& Current();
  static bool HasCurrent();

 private:
  friend class Runtime;
  /// Links the new parts after the newest runtime alive on this thread and makes them current.
  RuntimeParts();
  ~RuntimeParts() = default;
  /// Unlinks these parts; if they were current, the newest runtime still alive becomes current.
  /// The runtime calls this once, when its scenes are gone.
  void Retire();

  MemoryPreferenceStore memoryPreferences_;
  PreferenceStore* preferences_ = nullptr;
  // The runtimes alive on one thread, oldest to newest, linked through themselves.
  RuntimeParts* older_ = nullptr;
  RuntimeParts* newer_ = nullptr;
};

}  // namespace engine
