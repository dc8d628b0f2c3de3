#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/time/Clock.h"

namespace engine {

void AudioSystem::Add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::RunStage(FrameStage /*stage*/, const Clock& clock) {
  for (AudioSource* source : sources_) source->Sync();
  // Sound runs in real time; the time scale reaches it only through the pitch the game sets.
  Audio::CurrentBackend()->Update(clock.UnscaledDeltaTime());
}

}  // namespace engine
