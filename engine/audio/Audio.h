#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The current runtime's audio backend. A runtime starts with a NullAudioBackend, so headless
/// runs and tests need do nothing; the app swaps in an OpenAL device when it opens one.
/// Calling these with no runtime alive aborts.
namespace Audio {

/// Makes `backend` current; null goes back to a fresh null backend. Sources that already hold a
/// voice keep their old backend alive until they let go of it; new playback uses the new one.
void UseBackend(std::shared_ptr<AudioBackend> backend);
/// The current backend (never null).
const std::shared_ptr<AudioBackend>& CurrentBackend();

}  // namespace Audio
}  // namespace engine
