#include "engine/platform/HapticsService.h"

#include "engine/platform/EventBus.h"

namespace engine {

// The count rises before the event goes out, so a listener reading PulseCount() finds this pulse
// included.
void HapticsService::Pulse() {
  if (!enabled_) return;
  ++pulseCount_;
  events_.Emit("Haptic");
  if (backend_) backend_();
}

}  // namespace engine
