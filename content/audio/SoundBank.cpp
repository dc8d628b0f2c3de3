#include "content/audio/SoundBank.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "content/audio/BakedSounds.h"
#include "content/audio/GameSounds.h"
#include "engine/platform/Log.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSpeedMatcher.h"

namespace content {

namespace {

using ClipTable = std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>>;

ClipTable MakeBakedClips() {
  ClipTable clips;
  for (const BakedSound& baked : BakedGameSounds()) {
    std::vector<float> samples(baked.count);
    std::memcpy(samples.data(), baked.sampleBits, baked.count * sizeof(float));
    std::string name(baked.name);
    clips.emplace(name, engine::AudioClip::Create(name, std::move(samples), baked.sampleRate));
  }
  return clips;
}

}  // namespace

std::shared_ptr<const engine::AudioClip> GameSoundClip(std::string_view name) {
  // Clips are immutable: made once per run (a static's first use is thread-safe).
  static const ClipTable clips = MakeBakedClips();
  const auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

engine::GameObject* BuildAudioManager(engine::Scene& scene, const Tuning& sounds) {
  // A sound the file names with no synthesiser is a key nothing reads: the level check refuses it.
  // Stands before the manager, so it is registered when the manager hands it its sources.
  scene.CreateObject("AudioSpeedMatcher")->AddComponent<AudioSpeedMatcher>();

  engine::GameObject* object = scene.CreateObject("AudioManager");
  auto* manager = object->AddComponent<AudioManager>();
  for (std::string_view name : kGameSoundNames) {
    const Tuning entry = sounds.Child(name);
    Sound sound;
    sound.name = std::string(name);
    sound.clip = GameSoundClip(name);
    sound.volume = entry.Float("volume", 0.0f, 1.0f);
    sound.pitch = entry.Float("pitch", 0.1, 3.0);
    sound.loop = entry.Bool("loop");
    sound.FixTimeScale = entry.Bool("FixTimeScale");
    manager->sounds.push_back(std::move(sound));
  }
  return object;
}

}  // namespace content
