/*
 * Keeps placeOf_ matched to Bullet's list of non-static bodies: adding notes the index a body got,
 * removing uses that index instead of a search.
 */
#include "engine/physics/IndexedDynamicsWorld.h"

namespace engine {

void IndexedDynamicsWorld::NoteIfAdded(btRigidBody* body, int countBefore) {
  // Bullet leaves static bodies out of this list, so an unchanged size means no entry.
  if (m_nonStaticRigidBodies.size() > countBefore) placeOf_[body] = m_nonStaticRigidBodies.size() - 1;
}

void IndexedDynamicsWorld::addRigidBody(btRigidBody* body) {
  const int before = m_nonStaticRigidBodies.size();
  btDiscreteDynamicsWorld::addRigidBody(body);
  NoteIfAdded(body, before);
}

void IndexedDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  const int before = m_nonStaticRigidBodies.size();
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  NoteIfAdded(body, before);
}

void IndexedDynamicsWorld::removeRigidBody(btRigidBody* body) {
  auto found = placeOf_.find(body);
  if (found != placeOf_.end()) {
    const int place = found->second;
    const int last = m_nonStaticRigidBodies.size() - 1;
    placeOf_.erase(found);
    // Removing place 1 of 4 moves the body at 3 to 1 and updates its entry.
    if (place != last) {
      btRigidBody* moved = m_nonStaticRigidBodies[last];
      m_nonStaticRigidBodies[place] = moved;
      placeOf_[moved] = place;
    }
    m_nonStaticRigidBodies.pop_back();
  }
  btCollisionWorld::removeCollisionObject(body);
}

}  // namespace engine
