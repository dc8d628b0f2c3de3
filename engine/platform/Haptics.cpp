/*
 * Each function looks up the current runtime anew on every call, so the switch, count and backend
 * reached here change when another runtime becomes current.
 */
#include "engine/platform/Haptics.h"

#include "engine/platform/RuntimeParts.h"

namespace engine::Haptics {

void SetEnabled(bool enabled) { RuntimeParts::Current().haptics.SetEnabled(enabled); }
bool Enabled() { return RuntimeParts::Current().haptics.Enabled(); }
void Pulse() { RuntimeParts::Current().haptics.Pulse(); }
int PulseCount() { return RuntimeParts::Current().haptics.PulseCount(); }
void SetBackend(std::function<void()> pulse) { RuntimeParts::Current().haptics.SetBackend(std::move(pulse)); }

}  // namespace engine::Haptics
