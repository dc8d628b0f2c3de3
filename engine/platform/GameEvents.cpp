#include "engine/platform/GameEvents.h"

#include <algorithm>
#include <vector>

namespace engine::GameEvents {

namespace {
struct Entry {
  ListenerId id;
  Listener listener;
};
std::vector<Entry>& Listeners() {
  static std::vector<Entry> listeners;
  return listeners;
}
ListenerId gNextId = 1;
}  // namespace

ListenerId AddListener(Listener listener) {
  Listeners().push_back({gNextId, std::move(listener)});
  return gNextId++;
}

void RemoveListener(ListenerId id) {
  std::erase_if(Listeners(), [id](const Entry& e) { return e.id == id; });
}

void Emit(std::string_view name, Fields fields) {
  if (fields.is_null()) fields = Fields::object();
  // Copy: a listener may add or remove listeners.
  const std::vector<Entry> listeners = Listeners();
  for (const Entry& e : listeners) e.listener(name, fields);
}

}  // namespace engine::GameEvents
