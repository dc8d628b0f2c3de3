#include "engine/math/Vec.h"

#include <cmath>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kDegToRad = static_cast<float>(kPi / 180.0);
constexpr float kRadToDeg = static_cast<float>(180.0 / kPi);
// Below this squared length a direction counts as zero: normalising it would only amplify noise.
constexpr float kTinyLengthSquared = 1e-20f;
// cos(x) below this (x within about 0.0006 degrees of ±90) is read as the gimbal pole, where a
// float quaternion's rounding alone would make the split between y and z arbitrary.
constexpr double kGimbalCos = 1e-5;

const Vec3 kUnitX(1.0f, 0.0f, 0.0f);
const Vec3 kUnitY(0.0f, 1.0f, 0.0f);
const Vec3 kUnitZ(0.0f, 0.0f, 1.0f);

float WrapDegrees360(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  float result = static_cast<float>(wrapped);
  // Rounding can land a tiny negative angle on 360 itself; and -0 should read as 0.
  if (result >= 360.0f || result == 0.0f) result = 0.0f;
  return result;
}

Quat AxisTurn(float degrees, const Vec3& unitAxis) {
  return glm::angleAxis(degrees * kDegToRad, unitAxis);
}

}  // namespace

Quat IdentityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

Quat EulerToQuat(Vec3 degrees) {
  return AxisTurn(degrees.y, kUnitY) * AxisTurn(degrees.x, kUnitX) * AxisTurn(degrees.z, kUnitZ);
}

Vec3 QuatToEuler(Quat q) {
  // Double precision: near the pole the float rotation matrix would lose most of its digits.
  double w = q.w, x = q.x, y = q.y, z = q.z;
  const double length = std::sqrt(w * w + x * x + y * y + z * z);
  if (!(length > 0.0)) return Vec3(0.0f);
  w /= length;
  x /= length;
  y /= length;
  z /= length;

  // Rows of the rotation matrix R = Ry Rx Rz (column vectors).
  const double r00 = 1 - 2 * (y * y + z * z), r01 = 2 * (x * y - w * z), r02 = 2 * (x * z + w * y);
  const double r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z), r12 = 2 * (y * z - w * x);
  const double r20 = 2 * (x * z - w * y), r21 = 2 * (y * z + w * x), r22 = 1 - 2 * (x * x + y * y);

  // Row 1 of R is (cos x sin z, cos x cos z, -sin x): y does not touch it.
  const double cosX = std::hypot(r10, r11);
  const double ex = std::atan2(-r12, cosX);
  const double ez = cosX > kGimbalCos ? std::atan2(r10, r11) : 0.0;

  // y from what is left once x and z are undone, so that the three angles always rebuild this
  // rotation, at the pole too: Ry = R (Rx Rz)^T.
  const double sx = std::sin(ex), cx = std::cos(ex), sz = std::sin(ez), cz = std::cos(ez);
  // Rows 0 and 2 of Rx Rz.
  const double a00 = cz, a01 = -sz, a02 = 0.0;
  const double a20 = sx * sz, a21 = sx * cz, a22 = cx;
  const double m00 = r00 * a00 + r01 * a01 + r02 * a02;
  const double m02 = r00 * a20 + r01 * a21 + r02 * a22;
  const double m20 = r20 * a00 + r21 * a01 + r22 * a02;
  const double m22 = r20 * a20 + r21 * a21 + r22 * a22;
  const double ey = std::atan2(m02 - m20, m00 + m22);

  const double toDegrees = 180.0 / kPi;
  return Vec3(WrapDegrees360(ex * toDegrees), WrapDegrees360(ey * toDegrees),
              WrapDegrees360(ez * toDegrees));
}

Quat AngleAxis(float degrees, Vec3 axis) {
  const float lengthSquared = glm::dot(axis, axis);
  if (!(lengthSquared > kTinyLengthSquared)) return IdentityQuat();
  return AxisTurn(degrees, axis / std::sqrt(lengthSquared));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const float forwardSquared = glm::dot(forward, forward);
  if (!(forwardSquared > kTinyLengthSquared)) return IdentityQuat();
  const Vec3 f = forward / std::sqrt(forwardSquared);

  const float upSquared = glm::dot(up, up);
  if (upSquared > kTinyLengthSquared) {
    Vec3 right = glm::cross(up / std::sqrt(upSquared), f);
    const float rightSquared = glm::dot(right, right);
    // Within about 0.06 degrees of `up` the right vector is mostly rounding noise.
    if (rightSquared > 1e-6f) {
      right /= std::sqrt(rightSquared);
      const Vec3 trueUp = glm::cross(f, right);
      return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
    }
  }
  return FromToRotation(kUnitZ, f);
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  const float fromSquared = glm::dot(from, from);
  const float toSquared = glm::dot(to, to);
  if (!(fromSquared > kTinyLengthSquared) || !(toSquared > kTinyLengthSquared)) return IdentityQuat();
  const Vec3 a = from / std::sqrt(fromSquared);
  const Vec3 b = to / std::sqrt(toSquared);
  const float d = glm::dot(a, b);
  if (d < -1.0f + 1e-6f) {
    // Opposite directions: any perpendicular axis serves; prefer one that keeps +y for +z.
    Vec3 axis = glm::cross(a, kUnitX);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(a, kUnitY);
    axis = glm::normalize(axis);
    return Quat(0.0f, axis.x, axis.y, axis.z);
  }
  // Half-angle form: (1 + cos, sin * axis) normalised is the turn by the angle between them.
  const Vec3 c = glm::cross(a, b);
  return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat Nlerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - t) + b * t);
}

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  a = glm::normalize(a);
  b = glm::normalize(b);
  float d = glm::dot(a, b);
  if (d < 0.0f) {
    b = -b;
    d = -d;
  }
  // Nearly equal rotations: sin(angle) would divide by almost zero, and the lerp is as good.
  if (d > 0.9995f) return glm::normalize(a * (1.0f - t) + b * t);
  const float angle = std::acos(d);
  const float sinAngle = std::sin(angle);
  const float wa = std::sin((1.0f - t) * angle) / sinAngle;
  const float wb = std::sin(t * angle) / sinAngle;
  return glm::normalize(a * wa + b * wb);
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = AngleBetween(from, to);
  const float step = maxDegrees > 0.0f ? maxDegrees : 0.0f;
  if (step >= angle) return glm::normalize(to);
  return Slerp(from, to, step / angle);
}

float AngleBetween(Quat a, Quat b) {
  const Quat relative = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  // atan2 of the halves keeps small angles precise where acos(dot) would not.
  const float sinHalf = glm::length(Vec3(relative.x, relative.y, relative.z));
  return 2.0f * std::atan2(sinHalf, std::fabs(relative.w)) * kRadToDeg;
}

Vec3 Rotate(Quat q, Vec3 v) { return q * v; }
Vec3 Forward(Quat q) { return q * kUnitZ; }
Vec3 Right(Quat q) { return q * kUnitX; }
Vec3 Up(Quat q) { return q * kUnitY; }

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  const Vec3 delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta * (maxDistanceDelta / distance);
}

float MoveTowards(float current, float target, float maxDelta) {
  const float delta = target - current;
  if (std::fabs(delta) <= maxDelta) return target;
  return current + (delta > 0.0f ? maxDelta : -maxDelta);
}

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float LerpUnclamped(float a, float b, float t) {
  // a + (b - a) * 1 may miss b by an ulp; callers compare the end against b.
  return t == 1.0f ? b : a + (b - a) * t;
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return Vec3(Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t));
}

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float Clamp01(float value) {
  if (!(value > 0.0f)) return 0.0f;
  return value < 1.0f ? value : 1.0f;
}

float DeltaAngle(float a, float b) {
  float delta = std::fmod(b - a, 360.0f);
  if (delta > 180.0f) {
    delta -= 360.0f;
  } else if (delta <= -180.0f) {
    delta += 360.0f;
  }
  return delta;
}

}  // namespace engine
