/*
 * True only when no tested number is NaN or infinite, so a single bad component rejects the whole
 * vector, pose or transform.
 */
#pragma once
// Whether values handed to or read from Bullet are finite. Internal to engine/physics.
#include <cmath>

#include <LinearMath/btTransform.h>

#include "engine/math/Vec.h"
#include "engine/physics/WorldPose.h"

namespace engine {

inline bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline bool Finite(const WorldPose& p) {
  return Finite(p.position) && Finite(p.scale) && std::isfinite(p.rotation.w) && std::isfinite(p.rotation.x) &&
         std::isfinite(p.rotation.y) && std::isfinite(p.rotation.z);
}

inline bool Finite(const btTransform& t) {
  // The nine basis entries are not tested one by one: the rotation is judged by the quaternion
  // Bullet derives from them.
  const btQuaternion q = t.getRotation();
  return std::isfinite(t.getOrigin().x()) && std::isfinite(t.getOrigin().y()) && std::isfinite(t.getOrigin().z()) &&
         std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

}  // namespace engine
