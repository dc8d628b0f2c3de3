#include "engine/physics/CharacterJoint.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void CharacterJoint::OnEnable() { scene().GetSystem<PhysicsWorld>().AddJoint(*this); }
void CharacterJoint::OnDisable() { Leave(); }
void CharacterJoint::OnDestroy() { Leave(); }
CharacterJoint::~CharacterJoint() { Leave(); }

void CharacterJoint::Leave() {
  if (world_) world_->RemoveJoint(*this);
}

}  // namespace engine
