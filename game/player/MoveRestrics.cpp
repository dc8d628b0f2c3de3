/*
 * Each Update overwrites both the stored hit and OnEdge, so the flag clears itself on the first
 * frame the ray meets nothing.
 */
#include "game/player/MoveRestrics.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerForward.h"

void MoveRestrics::Awake() { playerForward = GetComponent<PlayerForward>(); }

void MoveRestrics::Update() {
  const engine::Ray ray{transform().Position(), transform().Forward()};
  rayHit = engine::Raycast(scene(), ray, borderOffset, Mask);
  if (playerForward) playerForward->OnEdge = rayHit.has_value();
}
