#pragma once
#include "content/Tuning.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

/// Builds the "AudioSpeedMatcher" and "AudioManager" objects, the manager's table holding the
/// six game sounds (kGameSoundNames, in that order) with their synthesised clips and the
/// "volume", "pitch", "loop" and "FixTimeScale" of each name's object in `sounds` (the tuning
/// file's "sounds"). Call it inside the scene's build. Throws TuningError naming the file and key
/// of a missing or malformed value; a name in `sounds` without a synthesiser is warned about.
/// Returns the manager's object.
engine::GameObject* BuildAudioManager(engine::Scene& scene, const Tuning& sounds);

}  // namespace content
