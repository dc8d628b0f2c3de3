/*
 * Forwards each call to the event bus of the runtime current at that moment, so an id must be
 * removed under the runtime that gave it.
 */
#include "engine/platform/GameEvents.h"

#include "engine/core/Runtime.h"

namespace engine::GameEvents {

ListenerId AddListener(Listener listener) { return Runtime::Current().events.AddListener(std::move(listener)); }
void RemoveListener(ListenerId id) { Runtime::Current().events.RemoveListener(id); }
void Emit(std::string_view name, const Fields& fields) { Runtime::Current().events.Emit(name, fields); }

}  // namespace engine::GameEvents
