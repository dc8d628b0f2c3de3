#pragma once
#include "engine/core/Component.h"

/// Contact hook the boss adds to each of his body parts half a second into his flight: the first
/// solid contact of any part tells him he has come down on the tiles (he turns heavy and damped).
/// Contacts after that change nothing.
class BodyPartCollision final : public engine::Component {
 protected:
  void OnCollisionEnter(const engine::Collision& collision) override;
};
