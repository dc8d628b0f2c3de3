#pragma once
// The game's events as tests read them: a list that fills itself from a runtime's event bus.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"

namespace testing_support {

struct RecordedEvent {
  std::string name;
  nlohmann::json fields;
};

/// Every event `runtime` emits while the log lives, in order. The runtime must outlive it.
class EventLog : public std::vector<RecordedEvent> {
 public:
  explicit EventLog(engine::Runtime& runtime)
      : runtime_(runtime), listener_(runtime.events.AddListener([this](std::string_view name, const nlohmann::json& fields) {
          push_back({std::string(name), fields});
        })) {}
  ~EventLog() { runtime_.events.RemoveListener(listener_); }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  /// The fields of the events named `name` so far.
  std::vector<nlohmann::json> Named(std::string_view name) const {
    std::vector<nlohmann::json> found;
    for (const RecordedEvent& e : *this) {
      if (e.name == name) found.push_back(e.fields);
    }
    return found;
  }

 private:
  engine::Runtime& runtime_;
  engine::EventBus::ListenerId listener_;
};

}  // namespace testing_support
