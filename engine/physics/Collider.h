#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsLink.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
struct ColliderRecord;

/// The bit patterns of the numbers that fully describe a collider's shape at some scale. Two
/// equal signatures mean the same shape, so a change tells the world to rebuild it (NaN too).
using ShapeSignature = std::array<std::uint32_t, 8>;

/// Base of the collider components: a shape on the object, offset by `center` in the object's
/// local space and scaled with it. A collider belongs to the nearest live Rigidbody on its object
/// or above it; without one it is static. A trigger reports overlaps instead of touching.
/// Registers with the scene's PhysicsWorld while live.
class Collider : public Component {
 public:
  ~Collider() override;

  // Authored
  /// Offset of the shape from the object's origin, local units (scaled with the object).
  Vec3 center{0.0f};
  /// Reports enter, stay and exit instead of solid contacts. Direct writes take effect at the
  /// next step; SetTrigger at once.
  bool isTrigger = false;

  void SetTrigger(bool trigger);
  /// The body this collider belongs to (the nearest live Rigidbody at or above its object), or
  /// null for a static collider.
  Rigidbody* AttachedRigidbody() const;

  // What the physics world asks of each kind of collider.
  /// Describes the shape for the object's lossy `scale`.
  virtual ShapeSignature Signature(Vec3 scale) const = 0;
  /// Builds the physics shape for `scale`, centred on the collider's frame (the world adds
  /// `center`). Null when the authored values describe nothing (with a warning).
  virtual std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const = 0;

 protected:
  Collider() = default;

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

  /// Smallest extent handed to the physics engine, world units: a shape shrunk to nothing stays a
  /// point instead of a degenerate solid.
  static constexpr float kMinimumExtent = 1e-4f;

  /// A length authored by a user, as the physics engine may take it: NaN and infinities give a
  /// warning naming `what` and count as 0; negative values count as their size.
  static float SafeLength(float value, const char* what);
  /// The bit pattern of `value` for a signature.
  static std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;  // memcpy, not std::bit_cast, which the web build's libc++ lacks
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }

 private:
  friend class PhysicsRegistry;  // writes the link
  void Leave();

  PhysicsLink<ColliderRecord> link_;
};

}  // namespace engine
