#include "content/audio/SynthKit.h"

#include <algorithm>
#include <cmath>

namespace content::synth {

int SampleCount(float seconds) {
  return std::max(0, static_cast<int>(std::lround(seconds * static_cast<float>(kSampleRate))));
}

float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float Noise::Range(float low, float high) { return low + (high - low) * (Next() * 0.5f + 0.5f); }

LowPass::LowPass(float cutoffHz)
    : coefficient_(1.0f - std::exp(-2.0f * kPi * cutoffHz / static_cast<float>(kSampleRate))) {}

float LowPass::Process(float x) {
  state_ += coefficient_ * (x - state_);
  return state_;
}

BandPass::BandPass(float centreHz, float quality) : damping_(1.0f / std::max(0.1f, quality)) { SetCentre(centreHz); }

void BandPass::SetCentre(float centreHz) {
  const float limited = std::clamp(centreHz, 10.0f, static_cast<float>(kSampleRate) / 6.0f);
  frequency_ = 2.0f * std::sin(kPi * limited / static_cast<float>(kSampleRate));
}

float BandPass::Process(float x) {
  low_ += frequency_ * band_;
  const float high = x - low_ - damping_ * band_;
  band_ += frequency_ * high;
  return band_;
}

float Oscillator::Next(float hertz) {
  phase_ += 2.0f * kPi * hertz / static_cast<float>(kSampleRate);
  if (phase_ > 2.0f * kPi) phase_ -= 2.0f * kPi;
  return std::sin(phase_);
}

float Phasor::Next(float hertz) {
  // One sample's turn is a small angle: its sine and cosine by their series, exact to float
  // precision below about 0.6 rad (4 kHz here). Multiplies only: divisions would be the most
  // of its cost.
  constexpr float kRadiansPerHertz = 2.0f * kPi / static_cast<float>(kSampleRate);
  const float angle = hertz * kRadiansPerHertz;
  const float squared = angle * angle;
  const float turnSine =
      angle * (1.0f - squared * (1.0f / 6.0f) * (1.0f - squared * (1.0f / 20.0f) * (1.0f - squared * (1.0f / 42.0f))));
  const float turnCosine =
      1.0f - squared * 0.5f * (1.0f - squared * (1.0f / 12.0f) * (1.0f - squared * (1.0f / 30.0f)));
  const float sine = sine_ * turnCosine + cosine_ * turnSine;
  const float cosine = cosine_ * turnCosine - sine_ * turnSine;
  // Rounding would slowly change the length; one Newton step keeps it at 1.
  const float rescale = 1.5f - 0.5f * (sine * sine + cosine * cosine);
  sine_ = sine * rescale;
  cosine_ = cosine * rescale;
  return sine_;
}

float Strike(float t, float start, float attack, float decay) {
  if (t < start) return 0.0f;
  const float local = t - start;
  const float rise = attack > 0.0f ? std::min(1.0f, local / attack) : 1.0f;
  return rise * std::exp(-std::max(0.0f, local - attack) / decay);
}

float Gate(float t, float start, float end, float ramp) {
  if (t < start - ramp || t > end + ramp) return 0.0f;
  if (t < start) return (t - (start - ramp)) / ramp;
  if (t > end) return 1.0f - (t - end) / ramp;
  return 1.0f;
}

void Normalize(std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0.0f) return;
  const float gain = peak / loudest;
  for (float& s : samples) s *= gain;
}

void FadeEdges(std::vector<float>& samples, float seconds) {
  const int ramp = std::min(SampleCount(seconds), static_cast<int>(samples.size()) / 2);
  const int n = static_cast<int>(samples.size());
  for (int i = 0; i < ramp; ++i) {
    const float gain = static_cast<float>(i) / static_cast<float>(ramp);
    samples[static_cast<std::size_t>(i)] *= gain;
    samples[static_cast<std::size_t>(n - 1 - i)] *= gain;
  }
}

void MakeLoop(std::vector<float>& samples, float overlapSeconds) {
  const int overlap = std::min(SampleCount(overlapSeconds), static_cast<int>(samples.size()) / 2);
  const std::size_t length = samples.size() - static_cast<std::size_t>(overlap);
  // Head sample i becomes a blend of itself and the sample that would follow the loop's end, so
  // the loop's last sample (length - 1) is followed by its true successor (length) at i = 0.
  for (int i = 0; i < overlap; ++i) {
    const float share = static_cast<float>(i) / static_cast<float>(overlap);
    const float head = std::sin(0.5f * kPi * share);
    const float tail = std::cos(0.5f * kPi * share);
    auto& target = samples[static_cast<std::size_t>(i)];
    target = target * head + samples[length + static_cast<std::size_t>(i)] * tail;
  }
  samples.resize(length);
}

}  // namespace content::synth
