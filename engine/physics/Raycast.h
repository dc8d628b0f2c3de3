#pragma once
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/math/Ray.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Scene;

/// Every one of the 32 layers.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// Whether trigger colliders can stop a ray.
enum class QueryTriggers { Collide, Ignore };

/// Where a ray met a collider. The pointers are valid until the end of the frame.
struct RaycastHit {
  /// World position of the hit.
  Vec3 point{0.0f};
  /// Unit surface normal at the hit, facing the ray.
  Vec3 normal{0.0f, 1.0f, 0.0f};
  /// World units from the ray's origin.
  float distance = 0.0f;
  Collider* collider = nullptr;
  /// The body the collider belongs to; null for a static collider.
  Rigidbody* rigidbody = nullptr;
  /// The collider's object.
  GameObject* gameObject() const;
};

/// Casts `ray` into the scene's physics world and returns the closest hit within `maxDistance`
/// world units (infinity: no limit) on a layer in `layerMask`. Triggers count unless
/// `queryTriggers` says otherwise. Sees objects placed this frame even before the first step;
/// objects moved again after an earlier query of the same frame need `PhysicsWorld::SyncTransforms`.
/// A zero or non-finite direction or origin, or a NaN length, is refused with a warning (no hit).
std::optional<RaycastHit> Raycast(Scene& scene, const Ray& ray,
                                  float maxDistance = std::numeric_limits<float>::infinity(),
                                  std::uint32_t layerMask = kAllLayers,
                                  QueryTriggers queryTriggers = QueryTriggers::Collide);

}  // namespace engine
