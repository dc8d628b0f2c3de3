#include "app/EventStream.h"

#include <string>
#include <utility>

namespace app {

EventStream::EventStream(engine::EventBus& events, const engine::Clock& clock,
                         std::function<void(std::string_view line)> writeLine)
    : events_(events), clock_(clock), writeLine_(std::move(writeLine)) {
  listener_ = events_.AddListener([this](std::string_view name, const engine::GameEvents::Fields& fields) {
    // Ordered, so the frame, the times and the name lead every line whatever the fields are.
    nlohmann::ordered_json line;
    line["frame"] = clock_.FrameCount();
    line["time"] = clock_.Time();
    line["realtime"] = clock_.Realtime();
    line["event"] = name;
    for (const auto& [key, value] : fields.items()) {
      if (!line.contains(key)) line[key] = value;
    }
    // Replace rather than throw on text that is not UTF-8: a bad name must not end the run.
    writeLine_(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  });
}

EventStream::~EventStream() { events_.RemoveListener(listener_); }

}  // namespace app
