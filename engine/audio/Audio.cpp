/*
 * Forwards both calls to the current Runtime, which holds the backend; nothing is stored here.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Runtime.h"

namespace engine::Audio {

void UseBackend(std::shared_ptr<AudioBackend> backend) { Runtime::Current().UseAudioBackend(std::move(backend)); }
const std::shared_ptr<AudioBackend>& CurrentBackend() { return Runtime::Current().AudioBackend(); }

}  // namespace engine::Audio
