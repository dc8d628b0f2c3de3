#pragma once
#include <functional>

#include "engine/platform/HapticsService.h"

namespace engine {

/// The current runtime's haptics (see HapticsService), for code that has no runtime at hand.
/// Calling these with no runtime alive is a programming error and aborts.
namespace Haptics {

void SetEnabled(bool enabled);
bool Enabled();
/// One short pulse (counted, announced as "Haptic", sent to the backend) while enabled.
void Pulse();
/// Pulses fired in the current runtime.
int PulseCount();
/// The function that really vibrates in the current runtime.
void SetBackend(std::function<void()> pulse);

}  // namespace Haptics
}  // namespace engine
