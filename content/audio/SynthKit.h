#pragma once
#include <cstdint>
#include <vector>

// The few signal pieces the game's sounds are made of. Everything is deterministic: the same
// seed gives the same samples on every run and every machine.

namespace content::synth {

/// Samples per second of every synthesised clip.
inline constexpr int kSampleRate = 22050;
inline constexpr float kPi = 3.14159265358979f;

/// Whole samples in `seconds`.
int SampleCount(float seconds);
/// Seconds at sample `index`.
inline float SecondsAt(int index) { return static_cast<float>(index) / static_cast<float>(kSampleRate); }

/// White noise in -1..1 from a fixed seed (xorshift).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next();
  /// A uniform value in [low, high).
  float Range(float low, float high);

 private:
  std::uint32_t state_;
};

/// One-pole low-pass: gentle, for rumbles and softening noise.
class LowPass {
 public:
  explicit LowPass(float cutoffHz);
  float Process(float x);

 private:
  float coefficient_;
  float state_ = 0.0f;
};

/// State-variable band-pass whose centre can move while it runs (sweeps, formants). Stable for
/// centres below about a sixth of the sample rate.
class BandPass {
 public:
  BandPass(float centreHz, float quality);
  void SetCentre(float centreHz);
  float Process(float x);

 private:
  float frequency_ = 0.0f;
  float damping_;
  float low_ = 0.0f;
  float band_ = 0.0f;
};

/// A sine oscillator whose frequency may change every sample without clicks.
class Oscillator {
 public:
  /// Advances by one sample at `hertz` and returns sin of the phase.
  float Next(float hertz);
  /// The phase in radians after the last Next.
  float Phase() const { return phase_; }

 private:
  float phase_ = 0.0f;
};

/// A sine oscillator like Oscillator that turns a unit vector by each sample's angle instead of
/// calling sin, so a sine and a cosine cost a few multiplies: for voices many seconds long.
/// Good to about 1e-6 for up to a few kHz at kSampleRate.
class Phasor {
 public:
  /// Advances by one sample at `hertz` and returns the sine of the phase.
  float Next(float hertz);
  /// Sine and cosine of the phase after the last Next.
  float Sine() const { return sine_; }
  float Cosine() const { return cosine_; }

 private:
  float sine_ = 0.0f;
  float cosine_ = 1.0f;
};

/// 0 before `start`, rising over `attack`, falling exponentially with time constant `decay`.
float Strike(float t, float start, float attack, float decay);
/// 1 inside [start, end], with linear ramps of `ramp` seconds on both sides, 0 outside.
float Gate(float t, float start, float end, float ramp);

/// Scales so the loudest sample is `peak` (silence stays silent).
void Normalize(std::vector<float>& samples, float peak);
/// Ramps the first and last `seconds` to and from zero, so a one-shot neither starts nor ends
/// with a click.
void FadeEdges(std::vector<float>& samples, float seconds);
/// Turns `samples` into a seamless loop `overlapSeconds` shorter: the extra tail is blended
/// (equal power) into the head, so the last sample runs straight on into the first.
void MakeLoop(std::vector<float>& samples, float overlapSeconds);

}  // namespace content::synth
