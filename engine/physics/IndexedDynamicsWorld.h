#pragma once
// Internal to engine/physics.
#include <unordered_map>

#include <btBulletDynamicsCommon.h>

namespace engine {

/// Bullet's dynamics world, with one cost taken out: taking a moving body out of the world
/// searched Bullet's list of moving bodies from the start, so switching a body between kinematic
/// and dynamic (out of the world and back in) cost more the more bodies there were. Here each
/// moving body's place in that list is kept, and it leaves in constant time. The list changes
/// exactly as Bullet's own removal changes it (the last body moves into the gap), so stepping
/// gives the same results.
class IndexedDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

 private:
  void NoteIfAdded(btRigidBody* body, int countBefore);

  std::unordered_map<const btRigidBody*, int> placeOf_;  // index in m_nonStaticRigidBodies
};

}  // namespace engine
