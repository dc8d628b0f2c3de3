#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The process-wide current audio backend. It starts as a NullAudioBackend, so headless runs and
/// tests need do nothing; the app swaps in OpenAlBackend::OpenDefaultDevice() when it opens one.
namespace Audio {

/// Makes `backend` current; null goes back to a fresh null backend. Sources that already hold a
/// voice keep their old backend alive until they let go of it; new playback uses the new one.
void UseBackend(std::shared_ptr<AudioBackend> backend);
/// The current backend (never null).
std::shared_ptr<AudioBackend> CurrentBackend();

}  // namespace Audio
}  // namespace engine
