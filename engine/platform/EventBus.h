#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

  /// Adds a listener of every event until removed; returns its id.
  ListenerId AddListener(Listener listener);
  /// Adds a listener of only the events named in `names` (none: it hears nothing) until removed.
  ListenerId AddListener(Listener listener, std::vector<std::string> names);
  /// Removes a listener; unknown ids are ignored. Safe inside a listener: it hears no later event.
  void RemoveListener(ListenerId id);
  /// Tells every listener; `fields` must be a JSON object (null is taken as an empty one).
  /// Listeners added during the call hear from the next event on.
  void Emit(std::string_view name, const Fields& fields = Fields::object());
  /// Whether anyone would hear an event named `name`: GameEvents::Emit builds the fields of no
  /// other, so a frame nobody watches makes no JSON.
  bool Wants(std::string_view name) const;

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    bool everyEvent = true;
    std::vector<std::string> names;  // those heard, when not every event
    bool removed = false;

    bool Hears(std::string_view name) const;
  };
  std::deque<Entry> entries_;  // a deque: adding during an event moves no running listener
  ListenerId nextId_ = 1;
  int emitting_ = 0;
};

}  // namespace engine
