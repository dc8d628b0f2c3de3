/*
 * Reduces a list of weighted transforms to one point and one radius that a virtual camera can aim
 * at. Awake registers the group with the camera system, and Refresh moves the group's own
 * transform to the centre and stores the radius. The add and remove methods edit only the list, so
 * centre and radius stay as they were until the next Refresh.
 */
#include "engine/camera/CameraTargetGroup.h"

#include <algorithm>
#include <string>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

void CameraTargetGroup::Awake() { scene().GetSystem<CameraSystem>().Register(*this); }

int CameraTargetGroup::AddMember(Transform& target, float weight, float radius) {
  members.push_back(CameraTargetGroupMember{&target, weight, radius});
  return MemberCount() - 1;
}

bool CameraTargetGroup::RemoveMember(const Transform& target) {
  const int index = FindMember(target);
  if (index < 0) return false;
  members.erase(members.begin() + index);
  return true;
}

bool CameraTargetGroup::RemoveMemberAt(int index) {
  if (index < 0 || index >= MemberCount()) {
    Log::Warning("CameraTargetGroup on \"" + gameObject().name + "\": no member " + std::to_string(index) + " to remove");
    return false;
  }
  members.erase(members.begin() + index);
  return true;
}

int CameraTargetGroup::FindMember(const Transform& target) const {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].target.Get() == &target) return static_cast<int>(i);
  }
  return -1;
}

void CameraTargetGroup::Refresh() {
  // Two passes over the members, both before this object moves (a member may hang below it);
  // no list of them is kept, so a frame allocates nothing.
  const auto counts = [](const CameraTargetGroupMember& member) { return member.target && member.weight > 0.0f; };
  Vec3 weighted(0.0f);
  float totalWeight = 0.0f;
  for (const CameraTargetGroupMember& member : members) {
    if (!counts(member)) continue;
    weighted += member.target->Position() * member.weight;
    totalWeight += member.weight;
  }
  boundingRadius_ = 0.0f;
  // The radius is already 0 here; returning now also avoids dividing by a zero weight.
  if (!(totalWeight > 0.0f)) return;
  // Weights 1 and 3 at x = 0 and x = 8 give 24 / 4 = 6; with radii of 1 the reaches are 7 and 3,
  // so the bounding radius becomes 7.
  const Vec3 centre = weighted / totalWeight;
  for (const CameraTargetGroupMember& member : members) {
    if (!counts(member)) continue;
    const float reach = glm::length(member.target->Position() - centre) + std::max(member.radius, 0.0f);
    boundingRadius_ = std::max(boundingRadius_, reach);
  }
  transform().SetPosition(centre);
}

}  // namespace engine
