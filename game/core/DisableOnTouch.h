#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/input/Input.h"

/// Hides its overlay (a level-1 tutorial) at the next finger-down and unfreezes the game.
class DisableOnTouch final : public engine::Component {
 public:
  // Authored
  /// The overlay's name in the "Tutorial" event ("Path", "Action"); empty reports nothing.
  std::string reportAs;

  /// Any finger started touching: time scale 1, this overlay goes inactive, and the finger is
  /// claimed until it lifts.
  void DisableObject(const engine::Touch& finger);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Input::SubscriptionId subscription_ = 0;
};
