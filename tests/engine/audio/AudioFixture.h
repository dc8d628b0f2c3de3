#pragma once
// The audio tests' scene: sources on the null backend unless a test swaps in another, and the
// tones they play.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "support/SceneFixture.h"

namespace audio_tests {

using namespace engine;

constexpr int kRate = 22050;

/// A sine tone of `seconds` at `amplitude`, as content synthesises its sounds.
inline std::shared_ptr<const AudioClip> Tone(const char* name, float seconds, float hertz = 440.0f, float amplitude = 0.5f) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hertz * static_cast<float>(i) / kRate);
  }
  return AudioClip::Create(name, std::move(samples), kRate);
}

/// A scene whose sources play on `backend` (the null one unless a test swaps it).
class AudioTest : public testing_support::SceneFixture {
 protected:
  AudioTest() { Audio::UseBackend(backend); }
  ~AudioTest() override { Audio::UseBackend(nullptr); }

  AudioSource* Source(std::shared_ptr<const AudioClip> clip, bool loop = false) {
    AudioSource* source = Spawn<AudioSource>("Sound");
    source->clip = std::move(clip);
    source->loop = loop;
    return source;
  }

  std::shared_ptr<NullAudioBackend> backend = std::make_shared<NullAudioBackend>(8);
};

}  // namespace audio_tests
