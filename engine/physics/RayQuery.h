#pragma once
#include <cstdint>
#include <optional>

#include <LinearMath/btVector3.h>

class btCollisionWorld;

namespace engine {

struct ColliderRecord;

/// The closest collider a ray segment meets, as Bullet reports it.
struct RayQueryHit {
  ColliderRecord* collider = nullptr;
  /// Where along the segment, 0 at `from` and 1 at `to`.
  float fraction = 1.0f;
  /// The surface normal, world space (not always unit length).
  btVector3 normal{0, 1, 0};
};

/// The closest of our colliders on the segment `from`-`to` whose layer is in `layerMask`
/// (triggers only with `hitTriggers`), judging each collider of a body on its own layer.
std::optional<RayQueryHit> CastClosestRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                          std::uint32_t layerMask, bool hitTriggers);

}  // namespace engine
