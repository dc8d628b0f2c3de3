/*
 * Forwards listeners and events to the bus of the runtime that is current on the calling thread,
 * and turns an event's fields into JSON only after the bus has said it wants the name.
 */
#include "engine/platform/GameEvents.h"

#include "engine/platform/RuntimeParts.h"

namespace engine::GameEvents {

ListenerId AddListener(Listener listener) { return RuntimeParts::Current().events.AddListener(std::move(listener)); }
void RemoveListener(ListenerId id) { RuntimeParts::Current().events.RemoveListener(id); }
void Emit(std::string_view name, std::initializer_list<Field> fields) {
  EventBus& bus = RuntimeParts::Current().events;
  if (!bus.Wants(name)) return;
  Fields object = Fields::object();
  for (const Field& field : fields) {
    std::visit(
        [&](const auto& value) {
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string_view>) {
            // The view is copied into a string because the JSON object must own its text; a key
            // given twice keeps its last value.
            object[std::string(field.key)] = std::string(value);
          } else {
            object[std::string(field.key)] = value;
          }
        },
        field.value);
  }
  bus.Emit(name, object);
}

}  // namespace engine::GameEvents
