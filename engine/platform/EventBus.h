#pragma once
#include <deque>
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// The game's observable happenings ("LevelStart", "Phase", ...) as a name and a JSON object of
/// fields. The game emits; listeners (the app's --events stream, the analytics log, tests)
/// observe. No behaviour of the game depends on who listens. Each runtime owns one.
class EventBus {
 public:
  using Fields = nlohmann::json;
  using Listener = std::function<void(std::string_view name, const Fields& fields)>;
  using ListenerId = int;

  /// Adds a listener until removed; returns its id.
  ListenerId AddListener(Listener listener);
  /// Removes a listener; unknown ids are ignored. Safe inside a listener: it hears no later event.
  void RemoveListener(ListenerId id);
  /// Tells every listener; `fields` must be a JSON object (null is taken as an empty one).
  /// Listeners added during the call hear from the next event on.
  void Emit(std::string_view name, const Fields& fields = Fields::object());
  /// Whether anyone listens: emitters with costly fields may skip building them.
  bool HasListeners() const { return !entries_.empty(); }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    bool removed = false;
  };
  std::deque<Entry> entries_;  // a deque: adding during an event moves no running listener
  ListenerId nextId_ = 1;
  int emitting_ = 0;
};

}  // namespace engine
