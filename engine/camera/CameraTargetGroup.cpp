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
  // Positions are read before this object moves, in case a member hangs below it.
  struct Counted {
    Vec3 position;
    float weight;
    float radius;
  };
  std::vector<Counted> counted;
  for (const CameraTargetGroupMember& member : members) {
    if (!member.target || !(member.weight > 0.0f)) continue;
    counted.push_back({member.target->Position(), member.weight, std::max(member.radius, 0.0f)});
  }
  boundingRadius_ = 0.0f;
  if (counted.empty()) return;
  Vec3 weighted(0.0f);
  float totalWeight = 0.0f;
  for (const Counted& c : counted) {
    weighted += c.position * c.weight;
    totalWeight += c.weight;
  }
  const Vec3 centre = weighted / totalWeight;
  for (const Counted& c : counted) boundingRadius_ = std::max(boundingRadius_, glm::length(c.position - centre) + c.radius);
  transform().SetPosition(centre);
}

}  // namespace engine
