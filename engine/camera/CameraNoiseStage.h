#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

/// The noise stage of the VirtualCamera on the same object: a smooth hand-held shake added to
/// the view it gives the main camera (never to its own transform, so the shake cannot drift).
/// The shake is a fixed blend of sines per axis, the same on every run.
class CameraNoiseStage final : public Component {
 public:
  // Authored
  /// Scales the whole shake; 0 silences it.
  float amplitudeGain = 1.0f;
  /// Scales how fast the shake runs.
  float frequencyGain = 1.0f;
  /// Peak shake at gain 1: position along the camera's own axes (world units) ...
  Vec3 positionAmplitude{0.0f};
  /// ... and rotation about the camera's x, y and z axes (degrees).
  Vec3 rotationAmplitude{0.6f, 0.6f, 0.0f};
  /// Rate of the shake's main wave at frequency gain 1, cycles per second.
  float frequency = 0.8f;

  /// Runs the shake on by `gameDeltaSeconds` × frequencyGain; the camera system calls it.
  void Advance(float gameDeltaSeconds);
  /// The shake now, along the camera's own axes (world units).
  Vec3 PositionOffset() const;
  /// The shake now, as a turn to apply after the camera's rotation.
  Quat RotationOffset() const;

 private:
  Vec3 Wave(float phaseShift) const;
  double cycles_ = 0.0;  // at `frequency`
};

}  // namespace engine
