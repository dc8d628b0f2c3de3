#include "engine/physics/WorldPose.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace engine {

WorldPose ReadWorldPose(const Transform& transform) {
  const Transform* parent = transform.Parent();
  if (!parent) return {transform.localPosition, transform.localRotation, transform.localScale};
  const WorldPose up = ReadWorldPose(*parent);
  return {up.position + Rotate(up.rotation, up.scale * transform.localPosition),
          glm::normalize(up.rotation * transform.localRotation), up.scale * transform.localScale};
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
  const WorldPose up = ReadWorldPose(*parent);
  const Quat toLocal = glm::inverse(up.rotation);
  const Vec3 offset = Rotate(toLocal, worldPosition - up.position);
  transform.localPosition = {SafeDivide(offset.x, up.scale.x), SafeDivide(offset.y, up.scale.y),
                             SafeDivide(offset.z, up.scale.z)};
  transform.localRotation = glm::normalize(toLocal * worldRotation);
}

}  // namespace engine
