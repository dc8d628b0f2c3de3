#pragma once
#include <SDL.h>

namespace app {

/// Plugs the device's rumble into engine::Haptics when SDL finds one (phones, gamepads); without
/// one pulses are only counted. Unplugs on destruction.
class SdlRumble {
 public:
  SdlRumble();
  ~SdlRumble();
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  bool HasDevice() const { return haptic_ != nullptr; }

 private:
  SDL_Haptic* haptic_ = nullptr;
};

}  // namespace app
