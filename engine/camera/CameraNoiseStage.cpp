#include "engine/camera/CameraNoiseStage.h"

#include <cmath>

namespace engine {
namespace {

constexpr double kTwoPi = 6.28318530717958648;
// Harmonics at ratios that never line up, so the sum never visibly repeats.
constexpr double kRatios[3] = {1.0, 2.31, 4.77};
constexpr double kWeights[3] = {1.0, 0.5, 0.25};
constexpr double kWeightSum = 1.75;

double Noise1(double cycles, double seed) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) sum += kWeights[i] * std::sin(kTwoPi * (cycles * kRatios[i] + seed * (i + 1) * 0.618));
  return sum / kWeightSum;
}

}  // namespace

void CameraNoiseStage::Advance(float gameDeltaSeconds) {
  if (!std::isfinite(gameDeltaSeconds) || !std::isfinite(frequencyGain) || !std::isfinite(frequency)) return;
  cycles_ += static_cast<double>(gameDeltaSeconds) * frequencyGain * frequency;
  // Keep the phase small so a long session keeps its precision. Every harmonic completes whole
  // cycles in 10^4 cycles of the main wave, so the wrap is seamless.
  cycles_ = std::fmod(cycles_, 1e4);
}

Vec3 CameraNoiseStage::Wave(float phaseShift) const {
  return Vec3(static_cast<float>(Noise1(cycles_, phaseShift + 0.13)), static_cast<float>(Noise1(cycles_, phaseShift + 0.41)),
              static_cast<float>(Noise1(cycles_, phaseShift + 0.77)));
}

Vec3 CameraNoiseStage::PositionOffset() const { return Wave(0.0f) * positionAmplitude * amplitudeGain; }

Quat CameraNoiseStage::RotationOffset() const {
  const Vec3 degrees = Wave(0.5f) * rotationAmplitude * amplitudeGain;
  return EulerToQuat(degrees);
}

}  // namespace engine
