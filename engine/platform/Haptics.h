#pragma once
#include <functional>

namespace engine {

/// The phone's vibration: a global switch (the player's setting) and one default pulse. Pulses
/// are counted so tests can see them without a device; the app plugs in SDL's rumble as the
/// backend where there is one. Frame thread only.
namespace Haptics {

/// Turns pulses on or off (the player's setting); on by default.
void SetEnabled(bool enabled);
/// Whether pulses are on.
bool Enabled();
/// One short pulse: counted and sent to the backend while enabled, otherwise nothing at all.
void Pulse();
/// Pulses counted since start-up or the last ResetForTests().
int PulseCount();
/// Back to the start-up state: enabled, count 0, no backend.
void ResetForTests();
/// The function that really vibrates (kept until replaced; an empty one removes it).
void SetBackend(std::function<void()> pulse);

}  // namespace Haptics
}  // namespace engine
