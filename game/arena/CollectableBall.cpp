#include "game/arena/CollectableBall.h"

#include "engine/core/Transform.h"
#include "engine/math/Vec.h"
#include "engine/platform/Random.h"
#include "engine/time/Clock.h"

void CollectableBall::Awake() {
  if (!Manual) return;
  // x before z: with a seeded generator the same seed gives the same spot.
  const float x = engine::Random::Range(kManualMinX, kManualMaxX);
  const float z = engine::Random::Range(kManualMinZ, kManualMaxZ);
  transform().SetPosition({x, kManualHeight, z});
}

void CollectableBall::Update() {
  // Game time: the spin freezes with the rest of the game at time scale 0.
  const float degrees = kSpinDegreesPerSecond * Time().DeltaTime();
  // Renormalised so thousands of small turns cannot let the rotation drift off unit length.
  transform().localRotation =
      glm::normalize(transform().localRotation * engine::AngleAxis(degrees, {0.0f, 1.0f, 0.0f}));
}
