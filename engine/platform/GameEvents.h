#pragma once
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// The game's observable happenings ("LevelStart", "Phase", ...) as a name and a JSON object of
/// fields. The game emits; listeners (the app's --events stream, the analytics log, tests)
/// observe. No behaviour of the game depends on who listens.
namespace GameEvents {

using Fields = nlohmann::json;
using Listener = std::function<void(std::string_view name, const Fields& fields)>;
using ListenerId = int;

/// Adds a listener until removed; returns its id.
ListenerId AddListener(Listener listener);
/// Removes a listener; unknown ids are ignored. Safe inside a listener.
void RemoveListener(ListenerId id);
/// Tells every listener; `fields` must be a JSON object (null is taken as an empty one).
void Emit(std::string_view name, Fields fields = Fields::object());

}  // namespace GameEvents
}  // namespace engine
