#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Transform.h"

class AiBoss;

/// What the boss's cameras follow and look at: a point over his pelvis, pulled part of the way
/// across towards the line where the tiles show their numbers (TileLabelLane keeps it beside
/// him), capped so that he himself stays in the picture. Once he has come to rest it centres on
/// the chosen tile's number, pulled part of the way back to him (across the row no further than
/// keeps the number whole), so the result and the boss lying on it share the picture through the
/// blink. Moves its own object every frame, after the frame's updates and before the
/// cameras.
class TileRowCameraTarget final : public engine::Component {
 public:
  // Authored
  /// The body followed: the boss's pelvis.
  engine::Ref<engine::Transform> followed;
  /// The boss, whose chosen tile the point takes in at rest; may be empty.
  engine::Ref<AiBoss> boss;
  /// World x of the line where the tiles' numbers stand.
  float rowCentreX = 0.0f;
  /// Share (0..1) of the way from his x to the centre line's that the point takes.
  float pullTowardsRow = 0.5f;
  /// The most the point is pulled, world units.
  float maxPull = 3.0f;
  /// At rest: share (0..1) of the way from the chosen tile's number back to his pelvis ...
  float restShareTowardsBoss = 0.5f;
  /// ... and the most that takes the point across the row (x) from the number, world units.
  float restMaxPull = 2.5f;

  /// Where the point belongs now: the followed body's position with x pulled towards the row by
  /// `pullTowardsRow` of the gap, at most `maxPull`; at rest, the chosen tile's number moved
  /// `restShareTowardsBoss` of the way to the body (across the row at most `restMaxPull`).
  engine::Vec3 Goal() const;

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("followed", followed);
    refs.Need("boss", boss);
  }

 protected:
  void LateUpdate() override;
};
