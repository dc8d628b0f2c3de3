#pragma once
// Conversions between our GLM types and Bullet's, and a few helpers on Bullet's vectors. Both
// use Hamilton quaternions (v' = q v q*), so a rotation means the same thing on either side; only
// the component order differs.
#include <algorithm>
#include <cmath>

#include <LinearMath/btTransform.h>

#include "engine/math/Vec.h"

namespace engine::bullet {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(Vec3 position, Quat rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

/// `v` shortened to at most `limit` (a non-finite or negative limit counts as 0).
inline btVector3 LimitLength(const btVector3& v, float limit) {
  const float safe = std::isfinite(limit) ? std::max(limit, 0.0f) : 0.0f;
  const float length = v.length();
  return length > safe ? v * (safe / length) : v;
}

}  // namespace engine::bullet
