#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Space is left-handed: +x right, +y up, +z forward. Plain quaternion products (as glm does them)
// already give that reading, so a rotation of +90 degrees about +y turns +z onto +x.
// Every angle below is in degrees. glm::quat's constructor takes (w, x, y, z) and its default
// constructor leaves the value uninitialised: build quaternions through these helpers or
// `Quat(1, 0, 0, 0)`.

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// The identity rotation.
Quat IdentityQuat();

/// Rotation from Euler angles in degrees, applied z first, then x, then y (q = qy * qx * qz).
Quat EulerToQuat(Vec3 degrees);
/// Euler angles in degrees of `q` (need not be unit length), each in [0, 360). Near x = ±90 the
/// y and z turns fall on one axis; the reading then puts all of it into y and reads z as 0.
Vec3 QuatToEuler(Quat q);

/// Rotation of `degrees` about `axis` (any length; a zero axis gives the identity).
Quat AngleAxis(float degrees, Vec3 axis);
/// Rotation turning +z onto `forward` with its up kept as close to `up` as possible. A zero
/// `forward` gives the identity; `forward` parallel to `up` gives the shortest turn from +z.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));
/// Shortest rotation turning direction `from` onto direction `to` (lengths ignored; a zero
/// vector gives the identity).
Quat FromToRotation(Vec3 from, Vec3 to);

/// Normalised linear blend along the shorter arc; t is clamped to [0, 1].
Quat Nlerp(Quat a, Quat b, float t);
/// Spherical blend at constant angular speed along the shorter arc; t is clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
/// Turns `from` towards `to` by at most `maxDegrees` (never past `to`; a negative step is 0).
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
/// Angle in degrees [0, 180] of the rotation taking `a` to `b`.
float AngleBetween(Quat a, Quat b);

/// `v` turned by `q`.
Vec3 Rotate(Quat q, Vec3 v);
/// Where `q` turns +z (unit length for a unit `q`).
Vec3 Forward(Quat q);
/// Where `q` turns +x.
Vec3 Right(Quat q);
/// Where `q` turns +y.
Vec3 Up(Quat q);

/// Steps from `current` towards `target` by at most `maxDistanceDelta` metres (or whatever unit
/// the points use), landing exactly on `target` rather than passing it. A negative step moves away.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
/// The scalar form of MoveTowards.
float MoveTowards(float current, float target, float maxDelta);
/// a + (b - a) t with t clamped to [0, 1]; t = 1 gives exactly b.
float Lerp(float a, float b, float t);
/// a + (b - a) t for any t.
float LerpUnclamped(float a, float b, float t);
/// Component-wise Lerp with t clamped to [0, 1].
Vec3 Lerp(Vec3 a, Vec3 b, float t);
/// Where `v` lies between a and b as a fraction clamped to [0, 1]; a == b gives 0.
float InverseLerp(float a, float b, float v);
/// `value` clamped to [0, 1]; NaN gives 0 so a bad input cannot spread.
float Clamp01(float value);
/// Shortest signed turn in degrees from angle a to angle b, in (-180, 180].
float DeltaAngle(float a, float b);

}  // namespace engine
