#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

/// What the boss's cameras follow and look at: a point over his pelvis, pulled part of the way
/// across towards the tile row's centre line, where each tile shows its number. A boss who
/// lines up to one side with the route's entry would otherwise come to rest with the number of
/// his tile half off a portrait screen; the pull is capped so that he himself stays in the
/// picture however far out he stands. Moves its own object every frame, after the frame's
/// updates and before the cameras.
class TileRowCameraTarget final : public engine::Component {
 public:
  // Authored
  /// The body followed: the boss's pelvis.
  engine::Ref<engine::Transform> followed;
  /// World x of the row's centre line, where the tiles' numbers stand.
  float rowCentreX = 0.0f;
  /// Share (0..1) of the way from his x to the centre line's that the point takes.
  float pullTowardsRow = 0.5f;
  /// The most the point is pulled, world units.
  float maxPull = 3.0f;

  /// Where the point belongs now: the followed body's position with x pulled towards the row by
  /// `pullTowardsRow` of the gap, at most `maxPull`.
  engine::Vec3 Goal() const;

 protected:
  void LateUpdate() override;
};
