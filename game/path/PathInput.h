#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec.h"

class MoveOnPath;

/// Turns the first finger's movement in the Path phase into points on the field: each moved
/// frame casts a ray through the finger from the main camera; a hit records a point just above
/// the ground, moves the path camera's goal and lights the highlights. The stroke ends when the
/// finger lifts or the trail is full: accepted if the finger ever reached the touchdown zone,
/// else rejected with the error message. Once it has, a bare tap is ignored, and so is a bare tap
/// that hid a tutorial (its finger claimed).
class PathInput final : public engine::Component {
 public:
  static constexpr float kPointLift = 0.1f;  // world units above the hit point

  // Authored
  std::uint32_t Mask = 0;  // layers the ray may hit: the field's ground and the touchdown zone

  engine::Touch PlayerTouch;
  engine::Vec3 lastTouchPos{0.0f};

  void CheckEndOfInput();
  void ResetInput();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Reject(int recordedPoints);

  engine::Ref<MoveOnPath> moveOnPath;
};
