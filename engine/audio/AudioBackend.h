#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

/// A playing slot of a backend (an OpenAL source, or a counted timeline in the null backend).
/// Generational: an id whose voice was released or reused reads as finished, never as someone
/// else's sound. 0 is no voice.
using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

/// What a voice plays with; applied at start and by Apply.
struct VoiceSettings {
  /// Gain, 0..1 (clamped).
  float volume = 1.0f;
  /// Playback speed, 1 = as recorded. At 0 or below the voice stands still (held as a pause,
  /// since the device would not stop it), and goes on when the pitch rises again.
  float pitch = 1.0f;
  bool loop = false;
  /// Held where it is until unpaused.
  bool paused = false;
};

/// Where sounds go. The engine talks to one current backend (see Audio.h); AudioSource is the
/// only usual caller. Frame thread only.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Reserves a voice of its own for one source's ordinary playback (and loops); kept until
  /// ReleaseVoice. kNoVoice (with a warning) when every voice is taken.
  virtual VoiceId ReserveVoice() = 0;
  /// Stops the voice and gives it back. Unknown ids are ignored.
  virtual void ReleaseVoice(VoiceId voice) = 0;
  /// Plays `clip` from its start on a reserved voice (whatever it played before stops).
  virtual void Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
  /// Plays `clip` once on a free pooled voice, overlapping everything else; the voice goes back
  /// to the pool by itself when done. kNoVoice (with a warning) when none is free.
  virtual VoiceId StartOneShot(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
  /// Changes volume, pitch, loop and pause of a playing voice.
  virtual void Apply(VoiceId voice, const VoiceSettings& settings) = 0;
  /// Stops the voice (a reserved one stays reserved).
  virtual void Stop(VoiceId voice) = 0;
  /// Started and not yet finished or stopped; a paused or stalled voice is still active.
  virtual bool IsActive(VoiceId voice) const = 0;
  /// Seconds into the clip where the voice is now (0 when not active).
  virtual double PlaybackSeconds(VoiceId voice) const = 0;
  /// Housekeeping once a frame: reclaims finished one-shots and buffers nobody needs; the null
  /// backend also advances its voices by `realDeltaSeconds` times their pitch. The engine's
  /// AudioSystem calls it with the frame's real delta; nothing here reads a clock.
  virtual void Update(float realDeltaSeconds) = 0;
  /// Voices that can exist at once (reserved and pooled together).
  virtual int VoiceCapacity() const = 0;
};

}  // namespace engine
