#pragma once
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The engine's debug log. Each runtime has its own sink (the current runtime's is used); with no
/// runtime alive, or none set, messages go to stderr. Frame thread only.
namespace Log {

/// Receives every message; the text is valid only during the call.
using Sink = std::function<void(LogLevel, std::string_view)>;

/// Passes one message (one line, no trailing newline) to the sink.
void Info(std::string_view message);
/// Passes one warning to the sink: something was wrong and the engine carried on.
void Warning(std::string_view message);
/// Passes one error to the sink: something failed that the player may notice.
void Error(std::string_view message);

/// Routes the current runtime's messages to `sink` from now on (tests record them); an empty
/// sink restores the default. The sink is kept until replaced or the runtime ends. Aborts with
/// no runtime alive.
void SetSink(Sink sink);
/// Back to the default sink of the current runtime: one line on stderr, prefixed with the level
/// ("warning: ...").
void ResetSink();

}  // namespace Log
}  // namespace engine
