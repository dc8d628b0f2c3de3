#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioBackend.h"

namespace engine::Audio {
namespace {

std::shared_ptr<AudioBackend>& Current() {
  static std::shared_ptr<AudioBackend> current = std::make_shared<NullAudioBackend>();
  return current;
}

}  // namespace

void UseBackend(std::shared_ptr<AudioBackend> backend) {
  Current() = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

std::shared_ptr<AudioBackend> CurrentBackend() { return Current(); }

}  // namespace engine::Audio
