#pragma once
#include "engine/core/Component.h"

/// Reports every change of the time scale as the game event "TimeScale" {scale}, for the event
/// stream and the analytics log. One per scene; it stops listening when the scene ends.
class TimeScaleReporter final : public engine::Component {
 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};
