/*
 * Checks and repairs raw sample data before it becomes an immutable clip: a bad rate is refused,
 * stray samples are mended in place, and name and samples are then moved into the shared object.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {
std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
  if (sampleRate < 1) {
    Log::Warning("audio clip '" + name + "': sample rate " + std::to_string(sampleRate) + " is not positive");
    return nullptr;
  }
  bool repaired = false;
  for (float& s : samples) {
    // NaN compares false with everything, so the range test below would let it through.
    if (std::isnan(s)) {
      s = 0.0f;
      repaired = true;
    } else if (s < -1.0f || s > 1.0f) {
      s = std::clamp(s, -1.0f, 1.0f);
      repaired = true;
    }
  }
  if (repaired) Log::Warning("audio clip '" + name + "': samples outside -1..1 were clamped");
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate);
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {}

}  // namespace engine
