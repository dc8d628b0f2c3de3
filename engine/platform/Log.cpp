#include "engine/platform/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

const char* LevelPrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "log";
}

void WriteToStderr(LogLevel level, std::string_view message) {
  std::fprintf(stderr, "%s: %.*s\n", LevelPrefix(level), static_cast<int>(message.size()),
               message.data());
}

// Function-local so that logging from another static's constructor finds a ready sink.
Log::Sink& CurrentSink() {
  static Log::Sink sink = WriteToStderr;
  return sink;
}

void Emit(LogLevel level, std::string_view message) {
  // A copy, so a sink that replaces itself while running stays alive until it returns.
  const Log::Sink sink = CurrentSink();
  sink(level, message);
}

}  // namespace

namespace Log {

void Info(std::string_view message) { Emit(LogLevel::Info, message); }
void Warning(std::string_view message) { Emit(LogLevel::Warning, message); }
void Error(std::string_view message) { Emit(LogLevel::Error, message); }

void SetSink(Sink sink) {
  if (sink) {
    CurrentSink() = std::move(sink);
  } else {
    ResetSink();
  }
}

void ResetSink() { CurrentSink() = WriteToStderr; }

}  // namespace Log
}  // namespace engine
