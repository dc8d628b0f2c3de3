/*
 * Gives every table entry an audio source of its own and sends the by-name calls through one
 * logged lookup. That lookup yields null both for an unknown name and for an entry without a
 * source, so callers test a single pointer. Play, one-shot and stop calls that find their sound
 * are also reported as "Sound" events, while volume changes and fades are not. Awake has to run
 * first, because it registers the service that Instance reads and makes the sources.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Vec.h"
#include "engine/platform/GameEvents.h"
#include "engine/platform/Log.h"
#include "game/audio/AudioSpeedMatcher.h"

namespace {

void Report(const std::string& name, const char* op) {
  engine::GameEvents::Emit("Sound", {{"name", name}, {"op", op}});
}

}  // namespace

AudioManager* AudioManager::Instance() {
  return static_cast<AudioManager*>(engine::Runtime::Current().ActiveScene().Registry().FindService(typeid(AudioManager)));
}

void AudioManager::Awake() {
  // A duplicate destroys its whole object and returns before making any source, so the first
  // manager keeps the service slot.
  if (Component* live = scene().Registry().FindService(typeid(AudioManager)); live && live != this) {
    Destroy(&gameObject());
    return;
  }
  scene().Registry().SetService(typeid(AudioManager), this);
  for (Sound& sound : sounds) {
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    source->clip = sound.clip;
    source->volume = sound.volume;
    source->pitch = sound.pitch;
    source->loop = sound.loop;
    sound.source = source;
    // Only the flagged entries join the matcher's list; the others keep the pitch set above.
    if (sound.FixTimeScale) AudioSpeedMatcher::Instance()->audioSources.emplace_back(source);
  }
}

const Sound* AudioManager::Find(const std::string& name) const {
  auto it = std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; });
  // The pointer leads into the vector itself, so it holds only until `sounds` is resized.
  return it == sounds.end() ? nullptr : &*it;
}

const Sound* AudioManager::FindLogged(const std::string& name, const char* operation) const {
  const Sound* sound = Find(name);
  if (!sound) {
    engine::Log::Warning(std::string("audio manager: ") + operation + " of \"" + name + "\": no such sound");
  } else if (!sound->source) {
    return nullptr;  // the manager never woke, or its object is going: nothing to play on
  }
  return sound;
}

Sound* AudioManager::FindLogged(const std::string& name, const char* operation) {
  // Casting const away is legal here: this overload runs on a non-const manager, so its entries
  // are non-const as well.
  return const_cast<Sound*>(static_cast<const AudioManager*>(this)->FindLogged(name, operation));
}

void AudioManager::Play(const std::string& name) {
  Sound* sound = FindLogged(name, "Play");
  if (!sound) return;
  sound->source->Play();
  Report(name, "play");
}

void AudioManager::PlayOnShot(const std::string& name) {
  Sound* sound = FindLogged(name, "PlayOnShot");
  if (!sound) return;
  sound->source->PlayOneShot(sound->source->clip);
  Report(name, "oneshot");
}

void AudioManager::Stop(const std::string& name) {
  Sound* sound = FindLogged(name, "Stop");
  if (!sound) return;
  sound->source->Stop();
  Report(name, "stop");
}

bool AudioManager::PlayingDetection(const std::string& name) const {
  const Sound* sound = FindLogged(name, "PlayingDetection");
  return sound && sound->source->IsPlaying();
}

void AudioManager::SetVolume(const std::string& name, float volume) {
  if (Sound* sound = FindLogged(name, "SetVolume")) sound->source->volume = volume;
}

void AudioManager::Mute() {
  for (Sound& sound : sounds) {
    if (sound.source) sound.source->volume = 0.0f;
  }
}

void AudioManager::Unmute() {
  for (Sound& sound : sounds) {
    if (sound.source) sound.source->volume = 1.0f;
  }
}

void AudioManager::StartFade(const std::string& name, float duration, float targetVolume) {
  StartRoutine(Fade(name, duration, targetVolume));
}

// The name is taken by value because the routine outlives the call that started it, and perhaps
// the caller's string.
engine::Routine AudioManager::Fade(std::string name, float duration, float targetVolume) {
  const Sound* sound = FindLogged(name, "Fade");
  if (!sound) co_return;
  // The source is held by Ref and tested again each frame, since it can be destroyed between
  // frames.
  const engine::Ref<engine::AudioSource> source = sound->source;
  const float startVolume = source->volume;
  float elapsed = 0.0f;
  // With a duration of 3, a start of 0.8 and a target of 0.2, the volume is 0.5 after half a
  // second, 0.2 from one second on, and 0.8 again at the end. A duration of zero or less skips the
  // loop and leaves the volume as it was.
  while (elapsed < duration) {
    elapsed += Time().DeltaTime();
    // The blend runs on seconds, not on the share of `duration`: the target is reached after
    // one second and held until the fade's time is up.
    if (source) source->volume = engine::Lerp(startVolume, targetVolume, elapsed);
    co_await engine::NextFrame{};
  }
  if (source) source->volume = startVolume;
}
