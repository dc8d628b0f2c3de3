#pragma once
// Conversions between our GLM types and Bullet's. Both use Hamilton quaternions (v' = q v q*), so
// a rotation means the same thing on either side; only the component order differs.
#include <LinearMath/btTransform.h>

#include "engine/math/Vec.h"

namespace engine::bullet {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(Vec3 position, Quat rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

}  // namespace engine::bullet
