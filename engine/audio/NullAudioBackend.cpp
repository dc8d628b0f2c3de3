/*
 * Simulates a fixed set of voices without a device. Reserving a voice or starting a one-shot
 * claims the first free slot and returns an id made of slot and generation, and the calls that
 * take an id resolve it through Find, which turns stale ids into null. A slot with a clip is
 * active; Update moves its position forward and wraps it, ends it or frees the slot once the
 * clip's length is reached.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Ids carry the slot in the low 16 bits and a generation above, so a stale id never names the
// sound that reused its slot.
constexpr std::uint32_t kSlotBits = 16;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
// Ids store the index plus one in 16 bits, so 65535 slots is the most they can name.
constexpr int kMaximumSlots = static_cast<int>(kSlotMask);

}  // namespace

/// A free slot whose next id differs from every id given out for it so far.
NullAudioBackend::Slot NullAudioBackend::Emptied(const Slot& slot) {
  Slot empty;
  empty.generation = slot.generation + 1;
  return empty;
}

NullAudioBackend::NullAudioBackend(int capacity)
    : slots_(static_cast<std::size_t>(std::clamp(capacity, 1, kMaximumSlots))) {}

VoiceId NullAudioBackend::IdOf(std::size_t index) const {
  // Adding one keeps the id from being kNoVoice even if the generation bits are 0. Slot index 2 in
  // generation 1 gives (1 << 16) | 3 = 65539.
  return (slots_[index].generation << kSlotBits) | static_cast<std::uint32_t>(index + 1);
}

NullAudioBackend::Slot* NullAudioBackend::Find(VoiceId voice) {
  return const_cast<Slot*>(static_cast<const NullAudioBackend*>(this)->Find(voice));
}

const NullAudioBackend::Slot* NullAudioBackend::Find(VoiceId voice) const {
  const std::uint32_t index = voice & kSlotMask;
  if (index == 0 || index > slots_.size()) return nullptr;
  const Slot& slot = slots_[index - 1];
  // The shift in IdOf drops the generation's upper 16 bits, so only the lower 16 are compared.
  if ((voice >> kSlotBits) != (slot.generation & (0xFFFFFFFFu >> kSlotBits))) return nullptr;
  if (!slot.reserved && !slot.oneShot) return nullptr;
  return &slot;
}

VoiceId NullAudioBackend::ReserveVoice() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.reserved || slot.oneShot) continue;
    slot.reserved = true;
    return IdOf(i);
  }
  Log::Warning("audio: every voice is taken; a source stays silent");
  return kNoVoice;
}

void NullAudioBackend::ReleaseVoice(VoiceId voice) {
  if (Slot* slot = Find(voice)) {
    *slot = Emptied(*slot);
  }
}

void NullAudioBackend::Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  Slot* slot = Find(voice);
  // One-shot ids are refused: only a reserved voice can be started again.
  if (!slot || !slot->reserved) return;
  slot->clip = std::move(clip);
  slot->settings = settings;
  slot->position = 0.0;
}

VoiceId NullAudioBackend::StartOneShot(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  if (!clip) return kNoVoice;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.reserved || slot.oneShot) continue;
    slot.oneShot = true;
    slot.clip = std::move(clip);
    slot.settings = settings;
    slot.settings.loop = false;  // a looping one-shot would never give its voice back
    slot.position = 0.0;
    return IdOf(i);
  }
  Log::Warning("audio: no free voice for a one-shot; it is dropped");
  return kNoVoice;
}

void NullAudioBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
  Slot* slot = Find(voice);
  if (!slot) return;
  const bool loop = slot->oneShot ? false : settings.loop;
  slot->settings = settings;
  slot->settings.loop = loop;
}

void NullAudioBackend::Stop(VoiceId voice) {
  Slot* slot = Find(voice);
  if (!slot) return;
  // A one-shot's slot is freed and its id goes stale, while a reserved voice only loses its clip
  // and can be started again under the same id.
  if (slot->oneShot) {
    ReleaseVoice(voice);
  } else {
    slot->clip.reset();
    slot->position = 0.0;
  }
}

bool NullAudioBackend::IsActive(VoiceId voice) const {
  const Slot* slot = Find(voice);
  return slot && slot->clip;
}

double NullAudioBackend::PlaybackSeconds(VoiceId voice) const {
  const Slot* slot = Find(voice);
  return slot && slot->clip ? slot->position : 0.0;
}

void NullAudioBackend::Update(float realDeltaSeconds) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // deltas; the pitch test below does the same.
  if (!(realDeltaSeconds > 0.0f)) return;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (!slot.clip || slot.settings.paused || !(slot.settings.pitch > 0.0f)) continue;
    const double length = slot.clip->LengthSeconds();
    slot.position += static_cast<double>(realDeltaSeconds) * slot.settings.pitch;
    if (slot.position < length) continue;
    // Wrapping keeps the overshoot: at 1.9 s into a 2 s clip, a step of 0.5 s gives 2.4 and then
    // 0.4. A clip of no length cannot wrap, as fmod by 0 gives NaN, so it ends even when looping.
    if (slot.settings.loop && length > 0.0) {
      slot.position = std::fmod(slot.position, length);
    } else if (slot.oneShot) {
      slot = Emptied(slot);
    } else {
      slot.clip.reset();
      slot.position = 0.0;
    }
  }
}

}  // namespace engine
