#pragma once
#include <cstdint>
#include <optional>

#include <LinearMath/btVector3.h>

#include "engine/physics/Raycast.h"

namespace engine {

struct BulletContext;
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
/// (triggers only with `hitTriggers`), judging each collider of a body on its own layer. Only
/// the broadphase trees of those layers are searched (of two hits at the same distance, the one
/// its tree gives first wins: the lower layer's tree, static colliders' after bodies').
std::optional<RayQueryHit> CastClosestRay(BulletContext& bullet, const btVector3& from, const btVector3& to,
                                          std::uint32_t layerMask, bool hitTriggers);

/// Whether a ray cast may be made: a finite origin and direction, a non-zero direction and a
/// length that is a number. Warns once for a ray that may not.
bool RayAcceptable(const Ray& ray, float maxDistance);

/// The closest hit along `ray` within `maxDistance` world units (infinity: no limit) among the
/// objects of `bullet` as their bounds stand, on a layer in `layerMask`.
std::optional<RaycastHit> CastRayInto(BulletContext& bullet, const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                      QueryTriggers queryTriggers);

}  // namespace engine
