/*
 * Turns two random draws into a field point: with Center.x 4 and Size.x 10, a draw of 0.5 gives x
 * = 4.
 */
#include "game/arena/HelperPlacement.h"

#include "engine/platform/Random.h"

engine::Vec3 HelperPlacement::RandomPointInBox(engine::Vec3 Center, engine::Vec3 Size, float defaultHeight) {
  const float r1 = engine::Random::Value();
  const float r2 = engine::Random::Value();
  return {Center.x + Size.x * (r1 - 0.5f), defaultHeight, Center.z + Size.z * (r2 - 0.5f)};
}
