#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A named sound: mono PCM as 32-bit floats in -1..1 at `SampleRate()` samples per second.
/// Content synthesises them at start-up. Immutable once made and shared through shared_ptr;
/// backends keep their own copy of the data (a buffer) until the last user lets go.
class AudioClip final {
 public:
  /// A clip of `samples` (mono, -1..1; values outside are clamped and NaN becomes 0, with one
  /// warning) at `sampleRate` Hz. A sample rate below 1 gives null and a warning.
  static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                 int sampleRate);

  /// The clip's name, its samples (mono, -1..1) and their rate in Hz.
  const std::string& Name() const { return name_; }
  const std::vector<float>& Samples() const { return samples_; }
  int SampleRate() const { return sampleRate_; }
  /// Number of samples (one per frame: the clip is mono).
  int SampleCount() const { return static_cast<int>(samples_.size()); }
  /// Length at pitch 1, in seconds.
  double LengthSeconds() const { return static_cast<double>(samples_.size()) / sampleRate_; }

  /// Use Create; public for make_shared.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
};

}  // namespace engine
