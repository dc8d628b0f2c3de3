#pragma once
#include <string_view>

#include "engine/platform/EventBus.h"

namespace engine {

/// The current runtime's event bus (see EventBus), for code that has no runtime at hand.
/// Calling these with no runtime alive is a programming error and aborts.
namespace GameEvents {

using Fields = EventBus::Fields;
using Listener = EventBus::Listener;
using ListenerId = EventBus::ListenerId;

/// Adds a listener to the current runtime's bus until removed; returns its id.
ListenerId AddListener(Listener listener);
/// Removes a listener from the current runtime's bus; unknown ids are ignored.
void RemoveListener(ListenerId id);
/// Tells every listener of the current runtime; `fields` must be a JSON object (or null).
void Emit(std::string_view name, const Fields& fields = Fields::object());

}  // namespace GameEvents
}  // namespace engine
