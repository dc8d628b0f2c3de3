#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

// Keep the OpenAL headers out of everyone else's includes (these are alc.h's own names).
typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace engine {

/// Sound through OpenAL Soft. All sources are made once when the device opens (a fixed pool);
/// reserved voices own one each, one-shots borrow a free one until they end. Clips become
/// 16-bit mono buffers on first use and are deleted (after every source using them is stopped
/// and detached) once nobody holds the clip. Sources are head-relative at the listener: the game's
/// sounds are not placed in space. Pitch 0 is held as a pause (the device would keep playing).
class OpenAlBackend final : public AudioBackend {
 public:
  /// Opens the default output device. Null, with one warning, when there is none (the app then
  /// keeps the null backend). `voiceCount` sources are made, fewer if the device allows fewer.
  static std::shared_ptr<OpenAlBackend> OpenDefaultDevice(int voiceCount = 64);
  /// Opens a loopback device (ALC_SOFT_loopback) rendering mono float samples at `sampleRate`
  /// Hz on request: its time moves only through RenderSamples. Null, with a warning, when the
  /// extension or format is missing. For tests.
  static std::shared_ptr<OpenAlBackend> OpenLoopback(int sampleRate, int voiceCount = 64);

  /// Stops every source, detaches and deletes buffers and sources, then closes the device.
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  /// Mixes the next `sampleCount` samples of a loopback device and returns them (mono, -1..1).
  /// Empty, with a warning, on a device that is not a loopback one.
  std::vector<float> RenderSamples(int sampleCount);
  /// True for a device made by OpenLoopback.
  bool IsLoopback() const { return loopback_; }

  VoiceId ReserveVoice() override;
  void ReleaseVoice(VoiceId voice) override;
  void Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  VoiceId StartOneShot(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void Apply(VoiceId voice, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  bool IsActive(VoiceId voice) const override;
  double PlaybackSeconds(VoiceId voice) const override;
  void Update(float realDeltaSeconds) override;
  int VoiceCapacity() const override { return static_cast<int>(voices_.size()); }

 private:
  struct Voice {
    unsigned source = 0;
    std::uint32_t generation = 1;
    bool reserved = false;
    bool oneShot = false;
    bool started = false;   // between Start and the end or Stop
    bool held = false;      // paused on our side (pause flag or pitch 0)
    std::shared_ptr<const AudioClip> clip;
  };

  OpenAlBackend(ALCdevice* device, ALCcontext* context, void* renderSamples, int channels, int voiceCount);
  void MakeCurrent() const;
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  VoiceId IdOf(std::size_t index) const;
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
  void Begin(Voice& voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
  void ApplyTo(Voice& voice, const VoiceSettings& settings);
  void Halt(Voice& voice);
  bool SourceStopped(const Voice& voice) const;
  void CollectUnusedBuffers();

  ALCdevice* device_;
  ALCcontext* context_;
  bool loopback_;
  void* renderSamples_;  // the loopback device's render function; null for a real device
  int channels_;         // of the loopback output (mono, or stereo averaged down)
  std::vector<Voice> voices_;
  // The device buffer of each clip, keyed by the clip's ownership (not its address, which a later
  // clip may reuse once this one is gone; an entry's weak reference keeps its key unique).
  std::map<std::weak_ptr<const AudioClip>, unsigned, std::owner_less<>> buffers_;
  bool warnedFull_ = false;
};

}  // namespace engine
