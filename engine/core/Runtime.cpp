#include "engine/core/Runtime.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
Runtime* gCurrent = nullptr;
}

Runtime::Runtime() : previous_(gCurrent) { gCurrent = this; }

Runtime::~Runtime() {
  // The scenes go first, while this runtime is still current for their OnDestroy hooks.
  scenes.Unload();
  gCurrent = previous_;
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
