// A part of the engine's bottom reaching the audio component beside its clips: refused, since
// the rest of the audio folder sits on the runtime.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
