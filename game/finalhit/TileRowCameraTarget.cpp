/*
 * Places its object straight on the goal in each late update, with no smoothing of its own.
 */
#include "game/finalhit/TileRowCameraTarget.h"

#include <algorithm>

#include "engine/core/GameObject.h"

engine::Vec3 TileRowCameraTarget::Goal() const {
  if (!followed) return transform().Position();
  engine::Vec3 goal = followed->Position();
  const float limit = std::max(maxPull, 0.0f);
  // With the defaults, a body at x = 10 would be pulled by -5, is capped to -3, and gives 7.
  goal.x += std::clamp((rowCentreX - goal.x) * std::clamp(pullTowardsRow, 0.0f, 1.0f), -limit, limit);
  return goal;
}

void TileRowCameraTarget::LateUpdate() { transform().SetPosition(Goal()); }
