#pragma once
#include <optional>
#include <string>

namespace app {

/// Why a window cannot be shown here, as the one line to print, or nothing when it can. On
/// Linux, with neither DISPLAY nor a Wayland socket (WAYLAND_DISPLAY, or wayland-0 in
/// XDG_RUNTIME_DIR) nor a video driver chosen (SDL_VIDEODRIVER, the environment or a hint), SDL
/// would fall back to its offscreen driver and the game would play on unseen until killed.
/// Elsewhere the system always has a screen. Reads the environment; call before opening a window.
std::optional<std::string> MissingDisplay();

}  // namespace app
