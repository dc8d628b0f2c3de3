/*
 * Maps generational voice ids onto a fixed pool of OpenAL sources made in the constructor. Calls
 * that take an id make the context current, resolve the id through Find and then work on the voice
 * with Begin, ApplyTo or Halt. Begin gets the clip's device buffer from a cache that BufferFor
 * fills and CollectUnusedBuffers empties. A voice is free when neither reserved nor oneShot is
 * set, and its generation goes up when an id is retired, so old ids stop resolving. Update has to
 * keep running: a finished voice holds its clip, and so the buffer, until it is halted.
 */
#include "engine/audio/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
// emscripten's OpenAL (over Web Audio) has no extension header and no loopback device.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define ENDZONE_OPENAL_LOOPBACK 1
#else
#define ENDZONE_OPENAL_LOOPBACK 0
#endif

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Voice ids: the slot in the low 16 bits, a generation above (see NullAudioBackend).
constexpr std::uint32_t kSlotBits = 16;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
// Pitches are kept in the range OpenAL Soft accepts; 0 is held as a pause instead.
constexpr float kSmallestPitch = 0.001f;

// On failure the device is closed here, so callers just return null and must not close it again.
ALCcontext* CreateContext(ALCdevice* device, const ALCint* attributes) {
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    Log::Warning("audio: the device opened but gave no context; sound is off");
    alcCloseDevice(device);
  }
  return context;
}

}  // namespace

std::shared_ptr<OpenAlBackend> OpenAlBackend::OpenDefaultDevice(int voiceCount) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Warning("audio: no output device; sound is off");
    return nullptr;
  }
  ALCcontext* context = CreateContext(device, nullptr);
  if (!context) return nullptr;
  // The constructor is private, out of make_shared's reach. A null render function is what marks
  // the device as a real one.
  return std::shared_ptr<OpenAlBackend>(new OpenAlBackend(device, context, nullptr, 0, voiceCount));
}

std::shared_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, int voiceCount) {
  if (sampleRate < 1) {
    Log::Warning("audio: loopback sample rate " + std::to_string(sampleRate) + " is not positive");
    return nullptr;
  }
#if !ENDZONE_OPENAL_LOOPBACK
  (void)voiceCount;
  Log::Warning("audio: this OpenAL has no loopback device");
  return nullptr;
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    Log::Warning("audio: ALC_SOFT_loopback is missing; no loopback device");
    return nullptr;
  }
  // Extension functions are not linked in and have to be looked up by name at run time; null
  // stands for the device, as none is open yet.
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !isSupported || !render) {
    Log::Warning("audio: ALC_SOFT_loopback functions are missing; no loopback device");
    return nullptr;
  }
  ALCdevice* device = openLoopback(nullptr);
  if (!device) {
    Log::Warning("audio: the loopback device did not open");
    return nullptr;
  }
  int channels = 0;
  ALCint channelFormat = 0;
  // Mono is preferred because RenderSamples can return it as it is; stereo has to be averaged
  // down.
  if (isSupported(device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
    channels = 1, channelFormat = ALC_MONO_SOFT;
  } else if (isSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    channels = 2, channelFormat = ALC_STEREO_SOFT;
  } else {
    Log::Warning("audio: the loopback device cannot render float samples at " + std::to_string(sampleRate) + " Hz");
    alcCloseDevice(device);
    return nullptr;
  }
  // Key and value pairs, ended by a 0. The format must be the one just found supported, since
  // RenderSamples sizes its buffer from the same channel count.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, channelFormat, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                               ALC_MONO_SOURCES, std::max(voiceCount, 1), 0};
  ALCcontext* context = CreateContext(device, attributes);
  if (!context) return nullptr;
  return std::shared_ptr<OpenAlBackend>(
      new OpenAlBackend(device, context, reinterpret_cast<void*>(render), channels, voiceCount));
#endif
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context, void* renderSamples, int channels,
                             int voiceCount)
    : device_(device), context_(context), loopback_(renderSamples != nullptr), renderSamples_(renderSamples),
      channels_(channels) {
  MakeCurrent();
  // The slot number plus one has to fit the low 16 bits of an id, hence at most 65535 voices.
  const int wanted = std::clamp(voiceCount, 1, static_cast<int>(kSlotMask));
  // Clears any older error, so that the check in the loop sees only what making a source caused.
  alGetError();
  // The whole pool is made here, once: making sources while playing costs and can fail.
  for (int i = 0; i < wanted; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    Voice voice;
    voice.source = source;
    voices_.push_back(voice);
  }
  if (static_cast<int>(voices_.size()) < wanted) {
    Log::Warning("audio: the device gave " + std::to_string(voices_.size()) + " of " + std::to_string(wanted) +
                 " sources");
  }
}

OpenAlBackend::~OpenAlBackend() {
  MakeCurrent();
  // Sources first, stopped and with their buffers detached: deleting a buffer in use fails.
  for (Voice& voice : voices_) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    alDeleteSources(1, &voice.source);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  // A context should not be current when it is destroyed, and the device can close only after its
  // context is gone.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenAlBackend::MakeCurrent() const {
  // The current context is shared by the whole process, and an older backend may still be alive
  // beside this one, so each entry point checks again.
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

VoiceId OpenAlBackend::IdOf(std::size_t index) const {
  // Index 4 at generation 2 gives 2 * 65536 + 5 = 131077. The added one keeps the low half from
  // being 0, so no id equals kNoVoice.
  return (voices_[index].generation << kSlotBits) | static_cast<std::uint32_t>(index + 1);
}

OpenAlBackend::Voice* OpenAlBackend::Find(VoiceId voice) {
  return const_cast<Voice*>(static_cast<const OpenAlBackend*>(this)->Find(voice));
}

const OpenAlBackend::Voice* OpenAlBackend::Find(VoiceId id) const {
  const std::uint32_t index = id & kSlotMask;
  if (index == 0 || index > voices_.size()) return nullptr;
  const Voice& voice = voices_[index - 1];
  // IdOf's shift drops the generation's upper 16 bits, so the stored one is masked the same way
  // before comparing.
  if ((id >> kSlotBits) != (voice.generation & (0xFFFFFFFFu >> kSlotBits))) return nullptr;
  if (!voice.reserved && !voice.oneShot) return nullptr;
  return &voice;
}

// A paused source does not count as stopped, which keeps held voices active and their slots taken.
// The preset value makes a failed query read as stopped.
bool OpenAlBackend::SourceStopped(const Voice& voice) const {
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED || state == AL_INITIAL;
}

// Returns the clip's cached buffer or uploads one; 0 means failure. A failure is not cached, so
// the next start of the clip tries again.
unsigned OpenAlBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  auto found = buffers_.find(clip);
  if (found != buffers_.end()) return found->second;
  // 16-bit mono plays on every device; float buffers need an extension.
  std::vector<ALshort> pcm(clip->Samples().size());
  // 1 becomes 32767, -1 becomes -32767 and 0.5 becomes 16384 (16383.5 rounded away from zero).
  // Clamping again covers clips built through the public constructor, which skips Create's repair.
  std::transform(clip->Samples().begin(), clip->Samples().end(), pcm.begin(),
                 [](float s) { return static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
               clip->SampleRate());
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("audio: clip '" + clip->Name() + "' could not be loaded into the device");
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.emplace(clip, buffer);
  return buffer;
}

// Empties the voice but leaves reserved, oneShot and generation to the caller. The stop comes
// first because a playing source refuses a change of buffer; dropping the clip lets its buffer
// expire.
void OpenAlBackend::Halt(Voice& voice) {
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, 0);
  voice.started = false;
  voice.held = false;
  voice.clip.reset();
}

void OpenAlBackend::ApplyTo(Voice& voice, const VoiceSettings& settings) {
  const float volume = std::isfinite(settings.volume) ? std::clamp(settings.volume, 0.0f, 1.0f) : 0.0f;
  alSourcef(voice.source, AL_GAIN, volume);
  // A NaN or infinite pitch holds the voice just as 0 does. The device is not told, so the source
  // keeps its last good pitch meanwhile.
  const bool pitchUsable = std::isfinite(settings.pitch) && settings.pitch > 0.0f;
  if (pitchUsable) alSourcef(voice.source, AL_PITCH, std::max(settings.pitch, kSmallestPitch));
  // A looping one-shot would never finish and never give its voice back, so the flag is ignored
  // for them even when it comes through Apply.
  alSourcei(voice.source, AL_LOOPING, settings.loop && !voice.oneShot ? AL_TRUE : AL_FALSE);
  // The device plays on at any pitch it accepts, so standing still is a pause of ours.
  const bool hold = settings.paused || !pitchUsable;
  // Before the start only the held flag is recorded; Begin acts on it once the source plays.
  if (voice.started && hold != voice.held) {
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (hold && state == AL_PLAYING) alSourcePause(voice.source);
    if (!hold && state == AL_PAUSED) alSourcePlay(voice.source);  // a finished one stays finished
  }
  voice.held = hold;
}

// Leaves the voice halted, with started false, when the clip is null or has no buffer;
// StartOneShot reads that flag to notice the failure.
void OpenAlBackend::Begin(Voice& voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  Halt(voice);
  if (!clip) return;
  const unsigned buffer = BufferFor(clip);
  if (buffer == 0) return;
  alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
  voice.clip = std::move(clip);
  ApplyTo(voice, settings);
  alSourcePlay(voice.source);
  // Pausing works only on a playing source, so a voice that starts held is played first. It then
  // sits in the paused state, from which ApplyTo can resume it.
  if (voice.held) alSourcePause(voice.source);
  voice.started = true;
}

VoiceId OpenAlBackend::ReserveVoice() {
  MakeCurrent();
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& voice = voices_[i];
    if (voice.reserved) continue;
    if (voice.oneShot) {
      if (!SourceStopped(voice)) continue;
      Halt(voice);  // a finished one-shot not yet reclaimed
      voice.oneShot = false;
      // Whoever still holds the one-shot's id must not reach the new owner's sound.
      ++voice.generation;
    }
    voice.reserved = true;
    return IdOf(i);
  }
  Log::Warning("audio: every voice is taken; a source stays silent");
  return kNoVoice;
}

void OpenAlBackend::ReleaseVoice(VoiceId id) {
  MakeCurrent();
  Voice* voice = Find(id);
  if (!voice) return;
  Halt(*voice);
  voice->reserved = false;
  voice->oneShot = false;
  ++voice->generation;
}

void OpenAlBackend::Start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  MakeCurrent();
  Voice* voice = Find(id);
  // One-shot ids are ignored here. A reserved voice keeps its id over any number of starts.
  if (voice && voice->reserved) Begin(*voice, std::move(clip), settings);
}

VoiceId OpenAlBackend::StartOneShot(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  if (!clip) return kNoVoice;
  MakeCurrent();
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& voice = voices_[i];
    if (voice.reserved) continue;
    if (voice.oneShot) {
      if (!SourceStopped(voice)) continue;
      ++voice.generation;  // the old id must read as finished
    }
    voice.oneShot = true;
    VoiceSettings once = settings;
    once.loop = false;
    Begin(voice, std::move(clip), once);
    // The clip could not be loaded. The slot is free again, and the generation can stay because
    // this id was never handed out.
    if (!voice.started) {
      voice.oneShot = false;
      return kNoVoice;
    }
    // Arms the warning again, so a full pool is reported once per spell and not for each dropped
    // sound.
    warnedFull_ = false;
    return IdOf(i);
  }
  if (!warnedFull_) Log::Warning("audio: no free voice for a one-shot; it is dropped");
  warnedFull_ = true;
  return kNoVoice;
}

void OpenAlBackend::Apply(VoiceId id, const VoiceSettings& settings) {
  MakeCurrent();
  if (Voice* voice = Find(id)) ApplyTo(*voice, settings);
}

void OpenAlBackend::Stop(VoiceId id) {
  MakeCurrent();
  Voice* voice = Find(id);
  if (!voice) return;
  Halt(*voice);
  // A one-shot returns to the pool and its id goes stale, while a reserved voice keeps both slot
  // and id for the next Start.
  if (voice->oneShot) {
    voice->oneShot = false;
    ++voice->generation;
  }
}

bool OpenAlBackend::IsActive(VoiceId id) const {
  MakeCurrent();
  const Voice* voice = Find(id);
  // The started flag stays set until Update or another call halts the voice, so the device is
  // asked as well.
  return voice && voice->started && !SourceStopped(*voice);
}

double OpenAlBackend::PlaybackSeconds(VoiceId id) const {
  if (!IsActive(id)) return 0.0;
  ALfloat seconds = 0.0f;
  // The offset is measured within the buffer, so a looping voice begins again from 0 on each pass.
  alGetSourcef(Find(id)->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlBackend::Update(float /*realDeltaSeconds*/) {
  MakeCurrent();
  // The device keeps its own time; what is left is giving back what finished.
  for (Voice& voice : voices_) {
    if (!voice.started || !SourceStopped(voice)) continue;
    // Letting go of the clip before the collection below allows its buffer to be deleted in this
    // same call if nobody else holds it. A reserved voice stays reserved.
    Halt(voice);
    if (voice.oneShot) {
      voice.oneShot = false;
      ++voice.generation;
    }
  }
  CollectUnusedBuffers();
}

void OpenAlBackend::CollectUnusedBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (!it->first.expired()) {
      ++it;
      continue;
    }
    // Begin and Halt keep a voice's clip and buffer in step, so a match is not expected; the
    // search makes sure no source still uses the buffer, as deleting it would then fail.
    for (Voice& voice : voices_) {
      ALint attached = 0;
      alGetSourcei(voice.source, AL_BUFFER, &attached);
      if (static_cast<unsigned>(attached) == it->second) Halt(voice);
    }
    alDeleteBuffers(1, &it->second);
    it = buffers_.erase(it);
  }
}

std::vector<float> OpenAlBackend::RenderSamples(int sampleCount) {
  if (!loopback_) {
    Log::Warning("audio: RenderSamples needs a loopback device");
    return {};
  }
  if (sampleCount <= 0) return {};
  MakeCurrent();
  std::vector<float> frames(static_cast<std::size_t>(sampleCount) * channels_);
#if ENDZONE_OPENAL_LOOPBACK
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(device_, frames.data(), sampleCount);
#else
  (void)renderSamples_;
#endif
  if (channels_ == 1) return frames;
  std::vector<float> mono(static_cast<std::size_t>(sampleCount));
  // Stereo frames are interleaved: sample i has its left value at 2i and its right at 2i + 1, so
  // 0.4 and 0.2 give 0.3.
  for (int i = 0; i < sampleCount; ++i) mono[i] = 0.5f * (frames[2 * i] + frames[2 * i + 1]);
  return mono;
}

}  // namespace engine
