#include "engine/physics/WorldPose.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace engine {

namespace {

/// The pose of a child with local pose `local` under a parent at `up`. (`q * v` is what
/// `Rotate` does; written out here so the compiler inlines it on this per-step path.)
WorldPose Compose(const WorldPose& up, const Transform& local) {
  return {up.position + up.rotation * (up.scale * local.localPosition),
          glm::normalize(up.rotation * local.localRotation), up.scale * local.localScale};
}

WorldPose RootPose(const Transform& root) { return {root.localPosition, root.localRotation, root.localScale}; }

}  // namespace

WorldPose ReadWorldPose(const Transform& transform) {
  const Transform* parent = transform.Parent();
  if (!parent) return RootPose(transform);
  return Compose(ReadWorldPose(*parent), transform);
}

void WorldPoseReader::StartPass() {
  used_ = 0;
  if (++pass_ == 0) {
    // After four billion passes the stamps come round: clear them once.
    for (Slot& slot : slots_) slot.pass = 0;
    pass_ = 1;
  }
}

WorldPoseReader::Slot& WorldPoseReader::SlotOf(const Transform& transform) {
  // Open addressing over a power-of-two table, kept at most half full.
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  auto bits = reinterpret_cast<std::uintptr_t>(&transform);
  std::size_t i = static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull) & mask;
  while (slots_[i].pass == pass_ && slots_[i].transform != &transform) i = (i + 1) & mask;
  return slots_[i];
}

void WorldPoseReader::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
  used_ = 0;
  for (const Slot& slot : old) {
    if (slot.pass != pass_) continue;
    Slot& moved = SlotOf(*slot.transform);
    moved = slot;
    ++used_;
  }
}

WorldPose WorldPoseReader::ReadChild(const Transform& transform, const Transform& parentTransform) {
  // Roots and their children cost less to work out than to look up.
  const Transform* parent = &parentTransform;
  if (!parent->Parent()) return Compose(RootPose(*parent), transform);
  Slot& slot = SlotOf(transform);
  if (slot.pass == pass_) return slot.pose;
  // Worked out before the slot is filled: the parent's read may grow the table.
  const WorldPose pose = Compose(Read(*parent), transform);
  Slot& fresh = SlotOf(transform);
  fresh = {&transform, pass_, pose};
  ++used_;
  return pose;
}

namespace {
// A zero scale up the chain would turn the division below into infinities; such a parent shows
// nothing anyway, so its children keep their local offset.
float SafeDivide(float value, float by) { return by == 0.0f ? value : value / by; }
}  // namespace

void WriteWorldPose(Transform& transform, Vec3 worldPosition, Quat worldRotation) {
  const Transform* parent = transform.Parent();
  if (!parent) {
    transform.localPosition = worldPosition;
    transform.localRotation = glm::normalize(worldRotation);
    return;
  }
  WriteWorldPoseUnder(transform, ReadWorldPose(*parent), worldPosition, worldRotation);
}

void WriteWorldPoseUnder(Transform& transform, const WorldPose& up, Vec3 worldPosition, Quat worldRotation) {
  if (!transform.Parent()) {
    transform.localPosition = worldPosition;
    transform.localRotation = glm::normalize(worldRotation);
    return;
  }
  const Quat toLocal = glm::inverse(up.rotation);
  const Vec3 offset = toLocal * (worldPosition - up.position);
  transform.localPosition = {SafeDivide(offset.x, up.scale.x), SafeDivide(offset.y, up.scale.y),
                             SafeDivide(offset.z, up.scale.z)};
  transform.localRotation = glm::normalize(toLocal * worldRotation);
}

}  // namespace engine
