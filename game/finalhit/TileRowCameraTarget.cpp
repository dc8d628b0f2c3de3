#include "game/finalhit/TileRowCameraTarget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/finalhit/AiBoss.h"

engine::Vec3 TileRowCameraTarget::Goal() const {
  if (!followed) return transform().Position();
  engine::Vec3 goal = followed->Position();
  if (boss && boss->chosenTile) {
    const engine::TextMesh* number = boss->chosenTile->GetComponentInChildren<engine::TextMesh>(true);
    if (number) {
      // From the number towards him: half way along the row, but across it (where a portrait
      // screen is narrow) no more than keeps the number whole in the picture.
      const engine::Vec3 at = number->transform().Position();
      const float share = std::clamp(restShareTowardsBoss, 0.0f, 1.0f);
      const float limit = std::max(restMaxPull, 0.0f);
      return {at.x + std::clamp((goal.x - at.x) * share, -limit, limit), goal.y, at.z + (goal.z - at.z) * share};
    }
  }
  const float limit = std::max(maxPull, 0.0f);
  goal.x += std::clamp((rowCentreX - goal.x) * std::clamp(pullTowardsRow, 0.0f, 1.0f), -limit, limit);
  return goal;
}

void TileRowCameraTarget::LateUpdate() { transform().SetPosition(Goal()); }
