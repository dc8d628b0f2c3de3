/*
 * Works out from environment variables and an SDL hint whether a window would have a screen to
 * appear on, and words the message for when it would not.
 */
#include "app/DisplayCheck.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {
namespace {

[[maybe_unused]] bool IsSet(const char* variable) {  // unused where there is no display to check
  const char* value = std::getenv(variable);
  return value && *value;
}

[[maybe_unused]] bool HasWaylandSocket() {
  if (IsSet("WAYLAND_DISPLAY")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  // The error code overload answers false instead of throwing when the folder cannot be read,
  // which then counts as no socket.
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", error);
}

}  // namespace

std::optional<std::string> MissingDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if ((driver && *driver) || IsSet("DISPLAY") || HasWaylandSocket()) return std::nullopt;
  return "endzone: no display to show the game on (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset); "
         "use --headless to play without a window";
#else
  return std::nullopt;
#endif
}

}  // namespace app
