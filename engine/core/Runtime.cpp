#include "engine/core/Runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/audio/NullAudioBackend.h"

namespace engine {

namespace {
// The one piece of process state: which runtime is current, and which are alive (so the end of
// one can hand "current" back to a live one, in whatever order runtimes end).
Runtime* gCurrent = nullptr;
std::vector<Runtime*>& LiveRuntimes() {
  static std::vector<Runtime*> live;
  return live;
}
}  // namespace

Runtime::Runtime() : audio_(std::make_shared<NullAudioBackend>()) {
  LiveRuntimes().push_back(this);
  gCurrent = this;
}

Runtime::~Runtime() {
  {
    const CurrentScope scope(*this);
    scenes.Unload();
  }
  std::erase(LiveRuntimes(), this);
  if (gCurrent == this) gCurrent = LiveRuntimes().empty() ? nullptr : LiveRuntimes().back();
}

void Runtime::UseAudioBackend(std::shared_ptr<engine::AudioBackend> backend) {
  audio_ = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

Runtime::CurrentScope::CurrentScope(Runtime& runtime) : previous_(gCurrent) { gCurrent = &runtime; }

Runtime::CurrentScope::~CurrentScope() {
  // A runtime that ended inside the scope is not handed back.
  const auto& live = LiveRuntimes();
  const bool previousLives = std::find(live.begin(), live.end(), previous_) != live.end();
  if (previousLives || previous_ == nullptr) {
    gCurrent = previous_;
  } else {
    gCurrent = live.empty() ? nullptr : live.back();
  }
}

Runtime& Runtime::Current() {
  if (!gCurrent) {
    std::fputs("endzone: no engine runtime is running\n", stderr);
    std::abort();
  }
  return *gCurrent;
}

bool Runtime::HasCurrent() { return gCurrent != nullptr; }

}  // namespace engine
