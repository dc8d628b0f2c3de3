#pragma once
#include <memory>
#include <string_view>

#include "content/Tuning.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

/// The clip named `name` (one of kGameSoundNames), or null for any other name: the samples the
/// build synthesised (tools/bake_sounds), made into clips on first use and shared afterwards by
/// every level's manager and every runtime.
std::shared_ptr<const engine::AudioClip> GameSoundClip(std::string_view name);

/// Builds the "AudioSpeedMatcher" and "AudioManager" objects, the manager's table holding the
/// game sounds (kGameSoundNames, in that order) with their baked clips and the
/// "volume", "pitch", "loop" and "FixTimeScale" of each name's object in `sounds` (the tuning
/// file's "sounds"). Call it inside the scene's build. Throws TuningError naming the file and key
/// of a missing or malformed value; a name in `sounds` without a synthesiser is warned about.
/// Returns the manager's object.
engine::GameObject* BuildAudioManager(engine::Scene& scene, const Tuning& sounds);

}  // namespace content
