/*
 * Until the boss is hit, each frame turns his x into a lane and, if that x has changed, moves
 * every tile's separate number there. The x finally used also goes to the camera target, so
 * picture and numbers agree.
 */
#include "game/finalhit/TileLabelLane.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "game/arena/PostLevelGroundMult.h"

float TileLabelLane::LaneX(float bossX) const {
  // With the centre at 0 and an offset of 4.5, a boss at 10 gives 5.5 and one at -10 gives -5.5;
  // exactly on the centre he counts as left of it, giving 4.5.
  const float towardsCentre = bossX > rowCentreX ? -1.0f : 1.0f;
  return bossX + towardsCentre * laneOffset;
}

void TileLabelLane::LateUpdate() {
  if (!boss || boss->inAir || boss->chosenTile) return;  // from the hit on the numbers stay put
  const float bossX = boss->transform().Position().x;
  // `placed_` lets the first pass through even when his x equals the initial 0.
  if (placed_ && bossX == placedFor_) return;
  placed_ = true;
  placedFor_ = bossX;
  PlaceNumbers(LaneX(bossX));
}

void TileLabelLane::PlaceNumbers(float laneX) {
  float placedX = laneX;
  for (PostLevelGroundMult* tile : scene().FindObjectsOfType<PostLevelGroundMult>()) {
    engine::TextMesh* number = tile->GetComponentInChildren<engine::TextMesh>(true);
    // A number on the tile's own object would carry the tile (and its collider) with it.
    if (!number || &number->gameObject() == &tile->gameObject()) continue;
    const engine::Transform& surface = tile->transform();
    const auto* collider = tile->GetComponent<engine::BoxCollider>();
    const float halfWidth = collider ? collider->size.x * surface.LossyScale().x / 2.0f : 0.0f;
    // Never negative, so the clamp's bounds stay in order: a tile narrower than two margins, or
    // without a collider, holds its number at its centre.
    const float reach = std::max(0.0f, halfWidth - edgeMargin);
    const float centreX = surface.Position().x + (collider ? collider->center.x : 0.0f);
    engine::Vec3 at = number->transform().Position();
    at.x = std::clamp(laneX, centreX - reach, centreX + reach);
    number->transform().SetPosition(at);
    placedX = at.x;
  }
  if (cameraTarget) cameraTarget->rowCentreX = placedX;
}
