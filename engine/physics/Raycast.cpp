/*
 * Passes a scene's ray casts to its PhysicsWorld, which refuses unusable rays and syncs transforms
 * before testing, and finds a hit's object through its collider.
 */
#include "engine/physics/Raycast.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

std::optional<RaycastHit> Raycast(Scene& scene, const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                  QueryTriggers queryTriggers) {
  return scene.GetSystem<PhysicsWorld>().Raycast(ray, maxDistance, layerMask, queryTriggers);
}

}  // namespace engine
