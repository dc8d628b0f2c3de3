#include "engine/core/Runtime.h"

#include "engine/audio/NullAudioBackend.h"

namespace engine {

Runtime::Runtime() : audio_(std::make_shared<NullAudioBackend>()) {}

Runtime::~Runtime() {
  {
    const CurrentScope scope(*this);
    scenes.Unload();
  }
  Retire();
}

void Runtime::UseAudioBackend(std::shared_ptr<engine::AudioBackend> backend) {
  audio_ = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

// Every RuntimeParts is the base of a Runtime (only a Runtime may make one).
Runtime& Runtime::Current() { return static_cast<Runtime&>(RuntimeParts::Current()); }

}  // namespace engine
