#include "engine/platform/EventBus.h"

#include <algorithm>

namespace engine {

bool EventBus::Entry::Hears(std::string_view name) const {
  return !removed && (everyEvent || std::find(names.begin(), names.end(), name) != names.end());
}

EventBus::ListenerId EventBus::AddListener(Listener listener) {
  entries_.push_back({nextId_, std::move(listener), true, {}});
  return nextId_++;
}

EventBus::ListenerId EventBus::AddListener(Listener listener, std::vector<std::string> names) {
  entries_.push_back({nextId_, std::move(listener), false, std::move(names)});
  return nextId_++;
}

bool EventBus::Wants(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [name](const Entry& e) { return e.Hears(name); });
}

void EventBus::RemoveListener(ListenerId id) {
  for (Entry& e : entries_) {
    if (e.id == id) e.removed = true;
  }
  if (emitting_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void EventBus::Emit(std::string_view name, const Fields& fields) {
  static const Fields kEmpty = Fields::object();
  const Fields& sent = fields.is_null() ? kEmpty : fields;
  // Walk by index over the entries there were when the event began: a listener may add (they
  // are appended, and hear the next event) or remove (marked, swept after the walk) listeners.
  ++emitting_;
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].Hears(name)) entries_[i].listener(name, sent);
  }
  --emitting_;
  if (emitting_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

}  // namespace engine
