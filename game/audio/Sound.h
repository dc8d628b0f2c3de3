#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

/// One entry of the audio manager's table: a named clip with the settings its source starts
/// with. Everything but `source` is authored; the manager makes the source at creation.
struct Sound {
  std::string name;  // what callers ask for: exact, case-sensitive
  std::shared_ptr<const engine::AudioClip> clip;
  float volume = 1.0f;  // 0..1, the source's starting volume
  float pitch = 1.0f;   // the source's starting pitch (overridden each frame when FixTimeScale)
  bool loop = false;
  /// The pitch follows the game's time scale (slow motion slows the sound; 0 holds it).
  bool FixTimeScale = false;

  engine::Ref<engine::AudioSource> source;  // made by AudioManager; never authored
};
