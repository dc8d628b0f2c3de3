#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"

namespace engine {

class GameObject;

/// Position, rotation and scale of a game object relative to its parent, and its place in the
/// hierarchy. Every game object has exactly one, for its whole life. World values are cached:
/// a read compares the local pose and the parent it was made from with the current ones, up the
/// chain, and recomputes only what changed, so writing the public local fields directly is safe.
class Transform final : public Object {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  // Local pose, relative to the parent (world units, unit quaternion, scale factors).
  Vec3 localPosition{0.0f};
  Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale{1.0f};

  GameObject& gameObject() const { return owner_; }

  /// World position, world units.
  Vec3 Position() const;
  void SetPosition(Vec3 worldPosition);
  /// World rotation.
  Quat Rotation() const;
  void SetRotation(Quat worldRotation);
  /// Euler angles in degrees (applied z, x, y), each read back in [0, 360).
  Vec3 EulerAngles() const;
  void SetEulerAngles(Vec3 degrees);
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);
  /// Product of the scales up the chain (ignores skew from rotated non-uniform parents).
  Vec3 LossyScale() const;

  /// World-space unit axes of this transform.
  Vec3 Forward() const;
  Vec3 Right() const;
  Vec3 Up() const;
  /// Turns the transform so its forward points along `worldForward` (up kept near `worldUp`);
  /// a zero direction leaves the rotation as it is.
  void SetForward(Vec3 worldForward, Vec3 worldUp = {0.0f, 1.0f, 0.0f});
  /// Turns the transform so its forward points at `worldPoint`.
  void LookAt(Vec3 worldPoint, Vec3 worldUp = {0.0f, 1.0f, 0.0f});

  /// How many parents stand above this transform (0 for a root).
  int Depth() const;
  Mat4 LocalMatrix() const;
  Mat4 LocalToWorldMatrix() const;
  /// Changes whenever the world pose may have changed (this transform's local pose, its parent,
  /// or anything up the chain), so a reader can keep values derived from it. Never 0.
  std::uint64_t WorldVersion() const;
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 localPoint) const;
  Vec3 InverseTransformPoint(Vec3 worldPoint) const;
  Vec3 TransformDirection(Vec3 localDirection) const;
  Vec3 InverseTransformDirection(Vec3 worldDirection) const;

  /// The parent, or null for a root.
  Transform* Parent() const { return parent_; }
  /// Moves this transform under `newParent` (null: to the scene's roots), last among its
  /// siblings. With `keepWorldPose` the world position, rotation and scale stay as they were;
  /// otherwise the local values stay. Making an object its own ancestor is refused.
  void SetParent(Transform* newParent, bool keepWorldPose = true);
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  /// Child at `index`; null when out of range.
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  /// The direct child named `path`, or a descendant for "a/b/c"; null when absent. Inactive
  /// children count.
  Transform* Find(std::string_view path) const;
  /// True when `other` is this transform or one of its ancestors.
  bool IsChildOf(const Transform& other) const;
  /// The topmost ancestor (this one for a root).
  Transform& Root();

 private:
  friend class ObjectStore;

  // The world pose as last computed, and what it was computed from.
  struct WorldCache {
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};
    const Transform* parent = nullptr;
    std::uint64_t parentVersion = 0;
    Mat4 localToWorld{1.0f};
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 lossyScale{1.0f};
    std::uint64_t version = 0;  // bumped by each recompute
    bool valid = false;
  };
  /// The cache brought up to date with this transform and its ancestors.
  const WorldCache& World() const;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable WorldCache world_;
};

}  // namespace engine
