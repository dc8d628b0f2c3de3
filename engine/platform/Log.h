#pragma once
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The engine's debug log. One sink for the whole engine, used from the frame thread only.
namespace Log {

/// Receives every message; the text is valid only during the call.
using Sink = std::function<void(LogLevel, std::string_view)>;

/// Passes one message (one line, no trailing newline) to the sink.
void Info(std::string_view message);
/// Passes one warning to the sink: something was wrong and the engine carried on.
void Warning(std::string_view message);
/// Passes one error to the sink: something failed that the player may notice.
void Error(std::string_view message);

/// Routes all messages to `sink` from now on (tests record them); an empty sink restores the
/// default. The sink is kept until replaced.
void SetSink(Sink sink);
/// Back to the default sink: one line on stderr, prefixed with the level ("warning: ...").
void ResetSink();

}  // namespace Log
}  // namespace engine
