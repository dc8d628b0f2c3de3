/*
 * Enters the joint in the scene's physics registry on enable; disabling, destroying and
 * destruction share one exit that does nothing without a linked registry.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void CharacterJoint::OnEnable() { scene().GetSystem<PhysicsWorld>().Registry().AddJoint(*this); }
void CharacterJoint::OnDisable() { Leave(); }
void CharacterJoint::OnDestroy() { Leave(); }
CharacterJoint::~CharacterJoint() { Leave(); }

void CharacterJoint::Leave() {
  if (link_.registry) link_.registry->RemoveJoint(*this);
}

}  // namespace engine
