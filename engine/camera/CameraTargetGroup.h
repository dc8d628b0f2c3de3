#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

/// One member of a CameraTargetGroup: a transform, its share of the group's centre and the
/// radius (world units) that must stay in view around it.
struct CameraTargetGroupMember {
  Ref<Transform> target = nullptr;
  float weight = 1.0f;
  float radius = 0.0f;
};

/// A set of transforms a virtual camera can follow or look at as one. Each camera stage moves
/// this object to the members' weighted centre and measures the sphere around it that holds
/// every member with its radius; a virtual camera looking at the group widens its lens until
/// that sphere fits the view. Members with a weight of 0 or less, or whose object is gone, keep
/// their place in the list but count for nothing.
class CameraTargetGroup final : public Component {
 public:
  // Authored
  /// In order of addition; removing one closes the gap (later members move up one index).
  std::vector<CameraTargetGroupMember> members;

  /// Appends a member; returns its index.
  int AddMember(Transform& target, float weight, float radius);
  /// Removes the first member whose target is `target`; false when there is none.
  bool RemoveMember(const Transform& target);
  /// Removes member `index`; false (with a warning) when there is no such member.
  bool RemoveMemberAt(int index);
  /// Index of the first member whose target is `target`, or -1.
  int FindMember(const Transform& target) const;
  /// Members listed, counted or not.
  int MemberCount() const { return static_cast<int>(members.size()); }

  /// Radius of the sphere around this object that holds every counted member with its radius,
  /// world units, as of the last camera stage; 0 when nothing counts.
  float BoundingRadius() const { return boundingRadius_; }
  /// Moves this object to the members' weighted centre (left where it is when nothing counts)
  /// and measures the bounding radius; the camera system calls it at the start of each stage.
  void Refresh();

 protected:
  void Awake() override;

 private:
  float boundingRadius_ = 0.0f;
};

}  // namespace engine
