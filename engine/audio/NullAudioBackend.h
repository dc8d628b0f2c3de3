#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Plays nothing, but keeps the playing state exact so game logic and tests behave headless as
/// with a device: each voice counts its position forward by the real delta of Update times its
/// pitch (not while paused or at pitch 0), and a non-looping voice ends when it passes the
/// clip's length. Time only moves through Update; nothing is read from the OS. A voice started
/// during a frame counts that frame's whole delta (the device, too, is a frame ahead of the game).
class NullAudioBackend final : public AudioBackend {
 public:
  /// `capacity` voices in all (reserved and one-shots).
  explicit NullAudioBackend(int capacity = 256);

  // The AudioBackend calls, as documented there.
  VoiceId ReserveVoice() override;
  void ReleaseVoice(VoiceId voice) override;
  void Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  VoiceId StartOneShot(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void Apply(VoiceId voice, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  bool IsActive(VoiceId voice) const override;
  double PlaybackSeconds(VoiceId voice) const override;
  void Update(float realDeltaSeconds) override;
  int VoiceCapacity() const override { return static_cast<int>(slots_.size()); }

 private:
  struct Slot {
    std::uint32_t generation = 1;
    bool reserved = false;
    bool oneShot = false;
    std::shared_ptr<const AudioClip> clip;  // set while active
    VoiceSettings settings;
    double position = 0.0;  // seconds into the clip
  };
  static Slot Emptied(const Slot& slot);
  Slot* Find(VoiceId voice);
  const Slot* Find(VoiceId voice) const;
  VoiceId IdOf(std::size_t index) const;

  std::vector<Slot> slots_;
};

}  // namespace engine
