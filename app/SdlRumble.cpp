/*
 * Opens the first haptic device SDL lists and gives the haptics service a callback that plays one
 * fixed pulse on it; destruction clears the callback before closing the device.
 */
#include "app/SdlRumble.h"


namespace app {
namespace {
constexpr float kPulseStrength = 0.6f;  // 0..1
constexpr Uint32 kPulseMilliseconds = 40;
}  // namespace

SdlRumble::SdlRumble(engine::HapticsService& haptics) : haptics_(haptics) {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  if (SDL_NumHaptics() > 0) haptic_ = SDL_HapticOpen(0);
  if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
    SDL_HapticClose(haptic_);
    haptic_ = nullptr;
  }
  if (haptic_) {
    // Captured by value, so the callback holds the bare handle and needs clearing before that
    // handle is closed.
    SDL_Haptic* haptic = haptic_;
    haptics_.SetBackend([haptic] { SDL_HapticRumblePlay(haptic, kPulseStrength, kPulseMilliseconds); });
  }
}

SdlRumble::~SdlRumble() {
  if (haptic_) {
    haptics_.SetBackend({});
    SDL_HapticClose(haptic_);
  }
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

}  // namespace app
