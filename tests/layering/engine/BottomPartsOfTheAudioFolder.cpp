// A part of the engine's bottom: the audio backend interface, its clips and the result type are
// files of the bottom layer though their folders are not, so it may include them.
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Result.h"
#include "engine/platform/Log.h"
