#pragma once
#include <functional>
#include <string_view>

#include "engine/platform/GameEvents.h"
#include "engine/time/Clock.h"

namespace app {

/// Writes every game event as one JSON object on one line:
/// {"frame": F, "time": T, "realtime": R, "event": NAME, ...fields}, with the frame count, game
/// time and real time of `clock` in seconds. Listens from construction to destruction.
class EventStream {
 public:
  /// Listens to `events`; `writeLine` receives each line without its newline; `events` and
  /// `clock` must outlive the stream.
  EventStream(engine::EventBus& events, const engine::Clock& clock, std::function<void(std::string_view line)> writeLine);
  ~EventStream();
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;

 private:
  engine::EventBus& events_;
  const engine::Clock& clock_;
  std::function<void(std::string_view)> writeLine_;
  engine::GameEvents::ListenerId listener_ = 0;
};

}  // namespace app
