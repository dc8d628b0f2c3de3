#pragma once
// What the game's sound tests share: loudness measures of samples, and the audio manager built
// the way the level builds it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Tuning.h"
#include "content/audio/SoundBank.h"
#include "engine/audio/Audio.h"
#include "game/arena/ArenaTuningFile.h"
#include "game/audio/AudioManager.h"
#include "support/SceneFixture.h"

namespace sound_tests {

inline float Rms(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, samples.size());
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

inline float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

/// The manager as the level builds it, from the arena's tuning.
class SoundBankTest : public testing_support::SceneFixture {
 protected:
  SoundBankTest() : json(arena_tests::ArenaTuningJson()) {}
  ~SoundBankTest() override { engine::Audio::UseBackend(nullptr); }

  AudioManager* Build() {
    const content::Tuning root(json, arena_tests::kTuningFileName);
    engine::GameObject* object = nullptr;
    scene().Build([&] { object = content::BuildAudioManager(scene(), root.Child("sounds")); });
    return object->GetComponent<AudioManager>();
  }

  nlohmann::json json;
};

}  // namespace sound_tests
