#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"

/// Added to the tile the boss comes to rest on: blinks the tile's "_Color" towards white six
/// times (0.24 s of game time each), then reports the tile's multiplier to the level manager.
class PostLevelBlink final : public engine::Component {
 public:
  /// One blink: half towards white, half back at the tile's colour; the next one, or the
  /// report after the last.
  engine::Routine Blink();

 protected:
  void OnEnable() override;

 private:
  engine::MaterialPropertyBlock _materialBlock;
  engine::Ref<engine::MeshRenderer> _renderer;
  engine::ScaledWait blinkInterval{0.12f};  // each half of a blink, game seconds
  engine::Rgba startColor;
  engine::Rgba blinkColor;
  int timesToBlink = 5;  // the counter must pass it: six blinks in all
  int blinkCounter = 0;
};
