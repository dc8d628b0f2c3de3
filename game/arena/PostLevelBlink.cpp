/*
 * Reads the tile's colour on enable, then runs one Blink routine per blink, each starting the next
 * and sharing the counter, until the last passes the multiplier to LevelManager.
 */
#include "game/arena/PostLevelBlink.h"

#include "engine/platform/GameEvents.h"
#include "engine/render/ShaderProperty.h"
#include "game/arena/PostLevelGroundMult.h"
#include "game/core/LevelManager.h"

void PostLevelBlink::OnEnable() {
  timesToBlink = 5;
  _materialBlock = engine::MaterialPropertyBlock{};
  _renderer = GetComponent<engine::MeshRenderer>();
  if (_renderer) _renderer->GetPropertyBlock(_materialBlock);
  blinkInterval = engine::ScaledWait{0.12f};
  startColor = _materialBlock.GetColor(engine::ShaderProperty::kColor);
  const engine::Rgba white{1.0f, 1.0f, 1.0f, 1.0f};
  // Halfway to white: a channel at 0.2 blinks at 0.6.
  blinkColor = engine::Lerp(white, startColor, 0.5f);
  const auto* ground = GetComponent<PostLevelGroundMult>();
  engine::GameEvents::Emit("TileBlink", {{"mult", ground ? ground->Mult : 0}});
  StartRoutine(Blink());
}

engine::Routine PostLevelBlink::Blink() {
  _materialBlock.SetColor(engine::ShaderProperty::kColor, blinkColor);
  if (_renderer) _renderer->SetPropertyBlock(_materialBlock);
  co_await blinkInterval;
  _materialBlock.SetColor(engine::ShaderProperty::kColor, startColor);
  if (_renderer) _renderer->SetPropertyBlock(_materialBlock);
  co_await blinkInterval;

  ++blinkCounter;
  // Counted before the test, so with 5 to pass, counts 1 to 5 start another blink and the sixth
  // ends the chain.
  if (blinkCounter > timesToBlink) {
    const auto* ground = GetComponent<PostLevelGroundMult>();
    if (ground) LevelManager::Instance()->WinLevel(ground->Mult);
    co_return;
  }
  StartRoutine(Blink());
}
