#include "game/arena/PostLevelGroundMult.h"

#include "engine/platform/GameEvents.h"

void PostLevelGroundMult::Awake() {
  myLabel = GetComponentInChildren<engine::TextMesh>(true);
  myMeshRenderer = GetComponent<engine::MeshRenderer>();
  // The row stays invisible until the boss flies over it; the collider stays on for his rays.
  if (myLabel) myLabel->SetEnabled(false);
  if (myMeshRenderer) myMeshRenderer->SetEnabled(false);
}

void PostLevelGroundMult::EnableRendering() {
  if (myLabel) myLabel->SetEnabled(true);
  if (myMeshRenderer) myMeshRenderer->SetEnabled(true);
  if (revealed_) return;
  revealed_ = true;
  engine::GameEvents::Emit("TileRevealed", {{"mult", Mult}});
}
