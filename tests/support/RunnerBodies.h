#pragma once
// What tests of a fallen runner look at: every body of his ragdoll and clothing, and how low each
// one's shape reaches.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerControls.h"

namespace testing_support {

/// The pelvis, the other ragdoll parts and the clothing pieces of `controls`.
inline std::vector<engine::Rigidbody*> RunnerBodies(const PlayerControls& controls) {
  std::vector<engine::Rigidbody*> all{controls.Pelvis.Get()};
  for (const auto& part : controls.BodyParts) all.push_back(part.Get());
  for (const auto& piece : controls.PlayerClothParts) all.push_back(piece.Get());
  return all;
}

/// The lowest world height of a body's shape: its convex hull's, or its capsule's.
inline float LowestPoint(const engine::Rigidbody& body) {
  const engine::Transform& t = body.transform();
  if (const auto* hull = body.GetComponent<engine::MeshCollider>()) {
    float lowest = std::numeric_limits<float>::max();
    for (const engine::Vec3& p : hull->points) lowest = std::min(lowest, t.TransformPoint(p + hull->center).y);
    return lowest;
  }
  const auto* capsule = body.GetComponent<engine::CapsuleCollider>();
  engine::Vec3 half(0.0f);
  half[capsule->direction] = std::max(0.0f, capsule->height / 2.0f - capsule->radius);
  return std::min(t.TransformPoint(capsule->center + half).y, t.TransformPoint(capsule->center - half).y) -
         capsule->radius * t.LossyScale().x;
}

}  // namespace testing_support
