#pragma once
#include "engine/core/Scene.h"
#include "engine/physics/Ragdoll.h"

namespace testing_support {

/// A standing humanoid bone hierarchy of about 1.8 units (`size` times that) under `root`,
/// facing +z: the skeleton the physics tests and the physics benchmark build ragdolls from. The
/// bones are on `layer`.
inline engine::HumanoidBones BuildReferenceSkeleton(engine::Scene& scene, engine::Transform& root, float size = 1.0f,
                                                    int layer = 0) {
  using engine::Vec3;
  auto bone = [&](const char* name, engine::Transform* parent, Vec3 local) {
    engine::GameObject* object = scene.CreateObject(name, parent);
    object->layer = layer;
    object->transform().localPosition = local * size;
    return &object->transform();
  };
  engine::HumanoidBones b;
  b.pelvis = bone("Pelvis", &root, {0, 1.0f, 0});
  b.spine = bone("Spine", b.pelvis, {0, 0.2f, 0});
  b.head = bone("Head", b.spine, {0, 0.4f, 0});
  b.leftUpperArm = bone("LeftUpperArm", b.spine, {-0.2f, 0.35f, 0});
  b.leftLowerArm = bone("LeftLowerArm", b.leftUpperArm, {-0.3f, 0, 0});
  b.rightUpperArm = bone("RightUpperArm", b.spine, {0.2f, 0.35f, 0});
  b.rightLowerArm = bone("RightLowerArm", b.rightUpperArm, {0.3f, 0, 0});
  b.leftUpperLeg = bone("LeftUpperLeg", b.pelvis, {-0.12f, -0.05f, 0});
  b.leftLowerLeg = bone("LeftLowerLeg", b.leftUpperLeg, {0, -0.45f, 0});
  b.rightUpperLeg = bone("RightUpperLeg", b.pelvis, {0.12f, -0.05f, 0});
  b.rightLowerLeg = bone("RightLowerLeg", b.rightUpperLeg, {0, -0.45f, 0});
  return b;
}

}  // namespace testing_support
