#pragma once
#include "engine/core/Component.h"

/// A spare ball on the field: it spins in place until the runner runs through it (the runner's
/// trigger handler knows it by the tag "CollectableBall" and switches its object off). One set
/// by hand in the scene with `Manual` picks its own random spot in a strip near the start.
class CollectableBall final : public engine::Component {
 public:
  static constexpr float kSpinDegreesPerSecond = 200.0f;  // about its own up, per game second
  static constexpr float kManualHeight = 2.28f;            // world y of a hand-placed ball
  static constexpr float kManualMinX = -19.0f;             // the hand-placed strip, world units
  static constexpr float kManualMaxX = 19.0f;
  static constexpr float kManualMinZ = -59.0f;
  static constexpr float kManualMaxZ = -52.0f;

  // Authored
  bool Manual = false;  // placed by hand: moves itself into the strip when it wakes

 protected:
  void Awake() override;
  void Update() override;
};
