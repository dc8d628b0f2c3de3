#include "engine/platform/Haptics.h"

#include <utility>

namespace engine {
namespace {

struct HapticsState {
  bool enabled = true;
  int pulseCount = 0;
  std::function<void()> backend;
};

HapticsState& State() {
  static HapticsState state;
  return state;
}

}  // namespace

namespace Haptics {

void SetEnabled(bool enabled) { State().enabled = enabled; }
bool Enabled() { return State().enabled; }

void Pulse() {
  HapticsState& state = State();
  if (!state.enabled) return;
  ++state.pulseCount;
  if (state.backend) state.backend();
}

int PulseCount() { return State().pulseCount; }
void ResetForTests() { State() = HapticsState{}; }
void SetBackend(std::function<void()> pulse) { State().backend = std::move(pulse); }

}  // namespace Haptics
}  // namespace engine
