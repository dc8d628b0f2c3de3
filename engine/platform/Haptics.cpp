/*
 * Forwards each call to the haptics service of the runtime current at that moment; the switch, the
 * count and the backend live there, none of them here.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Runtime.h"

namespace engine::Haptics {

void SetEnabled(bool enabled) { Runtime::Current().haptics.SetEnabled(enabled); }
bool Enabled() { return Runtime::Current().haptics.Enabled(); }
void Pulse() { Runtime::Current().haptics.Pulse(); }
int PulseCount() { return Runtime::Current().haptics.PulseCount(); }
void SetBackend(std::function<void()> pulse) { Runtime::Current().haptics.SetBackend(std::move(pulse)); }

}  // namespace engine::Haptics
