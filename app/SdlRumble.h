#pragma once
#include <SDL.h>

#include "engine/platform/HapticsService.h"

namespace app {

/// Plugs the device's rumble into a runtime's haptics when SDL finds one (phones, gamepads);
/// without one pulses are only counted. Unplugs on destruction; `haptics` must outlive it.
class SdlRumble {
 public:
  explicit SdlRumble(engine::HapticsService& haptics);
  ~SdlRumble();
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  bool HasDevice() const { return haptic_ != nullptr; }

 private:
  engine::HapticsService& haptics_;
  SDL_Haptic* haptic_ = nullptr;
};

}  // namespace app
