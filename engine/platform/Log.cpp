/*
 * Hands each message to the current runtime's sink, or to stderr when no runtime is current or its
 * sink is empty. The three message functions therefore work at any time, while setting or
 * resetting the sink goes through Current(), which aborts without a runtime.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <utility>

#include "engine/platform/RuntimeParts.h"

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
  // A view need not end in a NUL, so the precision bounds what is read.
  std::fprintf(stderr, "%s: %.*s\n", LevelPrefix(level), static_cast<int>(message.size()),
               message.data());
}

void Emit(LogLevel level, std::string_view message) {
  // Asked first because Current() would abort here.
  if (RuntimeParts::HasCurrent()) {
    // A copy, so a sink that replaces itself while running stays alive until it returns.
    if (const Log::Sink sink = RuntimeParts::Current().logSink) {
      sink(level, message);
      return;
    }
  }
  WriteToStderr(level, message);
}

}  // namespace

namespace Log {

void Info(std::string_view message) { Emit(LogLevel::Info, message); }
void Warning(std::string_view message) { Emit(LogLevel::Warning, message); }
void Error(std::string_view message) { Emit(LogLevel::Error, message); }

void SetSink(Sink sink) { RuntimeParts::Current().logSink = std::move(sink); }

void ResetSink() { RuntimeParts::Current().logSink = nullptr; }

}  // namespace Log
}  // namespace engine
