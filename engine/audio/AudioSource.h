#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays clips on its object: ordinary playback (Play, loops) on a voice of its own, and any
/// number of overlapping one-shots. Volume, pitch and loop are plain fields: changes reach the
/// sound in the same frame's tween stage (AudioSystem), or at once through Play. The one-shots
/// follow the source's pitch, volume and pause as well. Disabling the source stops it; while the
/// app is in the background (OnApplicationPause) everything it plays is held.
class AudioSource final : public Component {
 public:
  // Authored
  std::shared_ptr<const AudioClip> clip;
  /// Gain 0..1.
  float volume = 1.0f;
  /// Playback speed; 0 holds the sound where it is (time scale 0), it goes on when raised.
  float pitch = 1.0f;
  bool loop = false;
  /// Play `clip` each time the source becomes live (enabled on an active object).
  bool playOnAwake = false;

  ~AudioSource() override;

  /// Plays `clip` from its start (restarting it if it was playing); unpauses.
  void Play();
  /// Plays `oneShotClip` once at volume * volumeScale, overlapping the ordinary playback and
  /// other one-shots. A null clip does nothing (with a warning).
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale = 1.0f);
  /// Stops the ordinary playback and every one-shot; clears a pause.
  void Stop();
  /// Holds the ordinary playback and one-shots where they are.
  void Pause();
  void UnPause();
  /// The ordinary playback is going (also when held at pitch 0, not when paused).
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  /// One-shots still sounding.
  int ActiveOneShotCount() const;
  /// Seconds into the clip of the ordinary playback (0 when stopped).
  double PlaybackSeconds() const;

  /// Pushes volume, pitch, loop and pause to the backend; AudioSystem calls it once a frame.
  void Sync();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

 private:
  VoiceSettings Settings(float volumeScale = 1.0f) const;
  void PruneOneShots() const;

  std::shared_ptr<AudioBackend> backend_;  // the backend our voices belong to
  VoiceId voice_ = kNoVoice;
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  mutable std::vector<OneShot> oneShots_;
  bool paused_ = false;     // Pause(), by the game
  bool appPaused_ = false;  // the app is in the background
};

}  // namespace engine
