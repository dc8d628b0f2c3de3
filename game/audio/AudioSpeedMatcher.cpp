/*
 * Copies the time scale onto every registered source late each frame; sources must be added after
 * Awake, which empties the list.
 */
#include "game/audio/AudioSpeedMatcher.h"

void AudioSpeedMatcher::Awake() {
  Singleton::Awake();
  audioSources.clear();
}

void AudioSpeedMatcher::LateUpdate() {
  if (audioSources.empty()) return;
  const float timeScale = Time().TimeScale();
  for (const engine::Ref<engine::AudioSource>& source : audioSources) {
    if (source) source->pitch = timeScale;
  }
}
