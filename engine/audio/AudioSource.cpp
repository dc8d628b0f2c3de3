/*
 * Turns the source's plain fields into VoiceSettings and hands them to a backend, using one
 * reserved voice for ordinary playback and pooled voices for one-shots. The backend is picked at
 * the first playback and kept, because voice ids only mean something to the backend that gave
 * them. OnEnable joins AudioSystem, whose Sync each frame carries later field changes to the
 * voices; OnDisable leaves it and stops the sound.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

AudioSource::~AudioSource() {
  // Also reached when a scene is torn down without the usual hooks: give every voice back.
  if (!backend_) return;
  for (const OneShot& shot : oneShots_) backend_->Stop(shot.voice);
  if (voice_ != kNoVoice) backend_->ReleaseVoice(voice_);
}

VoiceSettings AudioSource::Settings(float volumeScale) const {
  // The two pause flags stay apart so that returning from the background does not undo a pause set
  // by the game.
  return VoiceSettings{volume * volumeScale, pitch, loop, paused_ || appPaused_};
}

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("audio source on '" + gameObject().name + "' has no clip to play");
    return;
  }
  // Voices come from the backend current at the first playback and stay there.
  if (!backend_) backend_ = Audio::CurrentBackend();
  // The voice survives Stop and is reused by later calls. If none was free, voice_ stays kNoVoice
  // and the next Play tries again.
  if (voice_ == kNoVoice) voice_ = backend_->ReserveVoice();
  if (voice_ == kNoVoice) return;
  paused_ = false;
  backend_->Start(voice_, clip, Settings());
  // One-shots held by an earlier Pause go on with the ordinary playback.
  Sync();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale) {
  if (!oneShotClip) {
    Log::Warning("audio source on '" + gameObject().name + "': PlayOneShot without a clip");
    return;
  }
  if (!backend_) backend_ = Audio::CurrentBackend();
  // Finished shots are dropped before a new one is added, which keeps the list from growing with
  // every sound played.
  PruneOneShots();
  const VoiceId shot = backend_->StartOneShot(std::move(oneShotClip), Settings(volumeScale));
  if (shot != kNoVoice) oneShots_.push_back({shot, volumeScale});
}

void AudioSource::Stop() {
  // Cleared before the backend check, so a source that has not played yet also loses its pause.
  paused_ = false;
  if (!backend_) return;
  if (voice_ != kNoVoice) backend_->Stop(voice_);
  for (const OneShot& shot : oneShots_) backend_->Stop(shot.voice);
  oneShots_.clear();
}

void AudioSource::Pause() {
  paused_ = true;
  Sync();
}

void AudioSource::UnPause() {
  paused_ = false;
  Sync();
}

bool AudioSource::IsPlaying() const {
  // Only the game's pause counts here: a source held because the app is in the background still
  // reports true.
  return !paused_ && backend_ && voice_ != kNoVoice && backend_->IsActive(voice_);
}

int AudioSource::ActiveOneShotCount() const {
  PruneOneShots();
  return static_cast<int>(oneShots_.size());
}

double AudioSource::PlaybackSeconds() const {
  return backend_ && voice_ != kNoVoice ? backend_->PlaybackSeconds(voice_) : 0.0;
}

void AudioSource::PruneOneShots() const {
  if (!backend_) return;
  std::erase_if(oneShots_, [this](const OneShot& shot) { return !backend_->IsActive(shot.voice); });
}

void AudioSource::Sync() {
  if (!backend_) return;
  if (voice_ != kNoVoice && backend_->IsActive(voice_)) backend_->Apply(voice_, Settings());
  PruneOneShots();
  for (const OneShot& shot : oneShots_) backend_->Apply(shot.voice, Settings(shot.volumeScale));
}

void AudioSource::OnEnable() {
  scene().GetSystem<AudioSystem>().Add(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnApplicationPause(bool paused) {
  appPaused_ = paused;
  Sync();
}

void AudioSource::OnDisable() {
  // The reserved voice is kept for the next enable; the destructor gives it back.
  if (AudioSystem* system = scene().FindSystem<AudioSystem>()) system->Remove(*this);
  Stop();
}

}  // namespace engine
