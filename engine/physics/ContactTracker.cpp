#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// A new solid pair counts as touching once its surfaces are this close (world units). Resting
// bodies hover around zero separation, and a strict test would miss one laid down gently.
constexpr float kTouchSlop = 0.005f;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }
std::uint32_t FirstOf(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
std::uint32_t SecondOf(std::uint64_t key) { return static_cast<std::uint32_t>(key); }

/// Calls `deliver` on every live component of the collider's object, then of its body's object
/// when that is another one, as long as both sides of the pair are still in the world.
/// The collider's record while it is in the world and its object is not being destroyed (from the
/// Destroy call on, an object takes part in no more events).
ColliderRecord* Present(std::uint32_t serial, const ContactTracker::Lookup& lookup) {
  ColliderRecord* record = lookup(serial);
  return record && !record->collider->gameObject().IsBeingDestroyed() ? record : nullptr;
}

template <class Deliver>
void DeliverToSide(std::uint32_t receiver, std::uint32_t other, const ContactTracker::Lookup& lookup, Deliver deliver) {
  ColliderRecord* self = Present(receiver, lookup);
  if (!self || !Present(other, lookup)) return;
  GameObject* objects[2] = {&self->collider->gameObject(), nullptr};
  if (self->body) {
    GameObject* bodyObject = &self->body->rigidbody->gameObject();
    if (bodyObject != objects[0]) objects[1] = bodyObject;
  }
  bool hooksRan = false;  // until one runs, both sides are as just checked
  for (GameObject* object : objects) {
    if (!object || (hooksRan && (!Present(receiver, lookup) || !Present(other, lookup)))) continue;
    // Components added meanwhile are not told; removals wait for the end of the frame.
    const std::size_t count = object->Components().size();
    for (std::size_t i = 0; i < count; ++i) {
      // A component may switch either side off: from then on the event stops.
      ColliderRecord* otherNow = lookup(other);
      if (!lookup(receiver) || !otherNow) return;
      Component& component = *object->Components()[i];
      if (!component.IsActiveAndEnabled()) continue;
      deliver(component, *otherNow);
      hooksRan = true;
    }
  }
}

}  // namespace

ContactTracker::ContactTracker() {
  // Room for a busy step from the start, so that the first crowded steps of a level do not grow
  // the lists frame by frame.
  points_.reserve(512);
  events_.reserve(256);
  for (auto* pairs : {&triggerPairs_, &touchingPairs_, &nextTriggerPairs_, &nextTouchingPairs_}) pairs->reserve(256);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  const std::size_t firstNew = points_.size();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int contacts = manifold->getNumContacts();
    for (int i = 0; i < contacts; ++i) {
      const btManifoldPoint& point = manifold->getContactPoint(i);
      const ColliderRecord* c0 = ColliderOf(manifold->getBody0(), point.m_index0);
      const ColliderRecord* c1 = ColliderOf(manifold->getBody1(), point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->role == ColliderRole::Trigger || c1->role == ColliderRole::Trigger;
      // Bullet's normal points from body 1 towards body 0; the lower serial is side A.
      if (c0->serial < c1->serial) {
        points_.push_back({PairKey(c0->serial, c1->serial), point.m_positionWorldOnA, point.m_positionWorldOnB,
                           point.m_normalWorldOnB, point.getDistance(), trigger,
                           static_cast<std::uint32_t>(points_.size())});
      } else {
        points_.push_back({PairKey(c1->serial, c0->serial), point.m_positionWorldOnB, point.m_positionWorldOnA,
                           -point.m_normalWorldOnB, point.getDistance(), trigger,
                           static_cast<std::uint32_t>(points_.size())});
      }
    }
  }
  // Ordered by pair, each pair's points as Bullet gave them (a plain sort on both, since a stable
  // sort would take a heap buffer every step).
  std::sort(points_.begin() + static_cast<std::ptrdiff_t>(firstNew), points_.end(),
            [](const RawPoint& a, const RawPoint& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });

  nextTriggerPairs_.clear();
  nextTouchingPairs_.clear();
  collisions_.clear();
  for (std::size_t i = firstNew; i < points_.size();) {
    std::size_t end = i;
    float closest = points_[i].distance;
    while (end < points_.size() && points_[end].key == points_[i].key) closest = std::min(closest, points_[end++].distance);
    const std::uint64_t key = points_[i].key;
    if (points_[i].trigger) {
      // Bullet keeps points a little apart too; only a real overlap counts for a trigger.
      if (closest < 0.0f) nextTriggerPairs_.push_back(key);
    } else {
      // A pair that touched stays touching while Bullet keeps its manifold, so a bouncing rest
      // does not report a fresh contact every few steps.
      const bool touchedBefore = std::binary_search(touchingPairs_.begin(), touchingPairs_.end(), key);
      if (touchedBefore || closest <= kTouchSlop) nextTouchingPairs_.push_back(key);
      if (!touchedBefore && closest <= kTouchSlop) collisions_.push_back({EventKind::CollisionEnter, key, i, end - i});
    }
    i = end;
  }

  // Enter, stay and exit from the two sorted sets, in key order.
  std::size_t before = 0;
  std::size_t now = 0;
  while (before < triggerPairs_.size() || now < nextTriggerPairs_.size()) {
    if (now == nextTriggerPairs_.size() || (before < triggerPairs_.size() && triggerPairs_[before] < nextTriggerPairs_[now])) {
      Emit(EventKind::TriggerExit, triggerPairs_[before++]);
    } else if (before == triggerPairs_.size() || nextTriggerPairs_[now] < triggerPairs_[before]) {
      Emit(EventKind::TriggerEnter, nextTriggerPairs_[now++]);
    } else {
      Emit(EventKind::TriggerStay, nextTriggerPairs_[now++]);
      ++before;
    }
  }
  events_.insert(events_.end(), collisions_.begin(), collisions_.end());
  triggerPairs_.swap(nextTriggerPairs_);
  touchingPairs_.swap(nextTouchingPairs_);
}

void ContactTracker::Emit(EventKind kind, std::uint64_t key, std::size_t firstPoint, std::size_t count) {
  events_.push_back({kind, key, firstPoint, count});
}

void ContactTracker::Deliver(const Lookup& lookup) {
  for (const Event& event : events_) {
    const std::uint32_t a = FirstOf(event.key);
    const std::uint32_t b = SecondOf(event.key);
    switch (event.kind) {
      case EventKind::TriggerEnter:
      case EventKind::TriggerStay:
      case EventKind::TriggerExit: {
        auto hook = event.kind == EventKind::TriggerEnter  ? &ComponentEvents::TriggerEnter
                    : event.kind == EventKind::TriggerStay ? &ComponentEvents::TriggerStay
                                                           : &ComponentEvents::TriggerExit;
        auto deliver = [hook](Component& c, ColliderRecord& other) { hook(c, *other.collider); };
        DeliverToSide(a, b, lookup, deliver);
        DeliverToSide(b, a, lookup, deliver);
        break;
      }
      case EventKind::CollisionEnter:
        DeliverCollision(event, lookup);
        break;
    }
  }
  events_.clear();
  points_.clear();
}

void ContactTracker::DeliverCollision(const Event& event, const Lookup& lookup) {
  const std::uint32_t serials[2] = {FirstOf(event.key), SecondOf(event.key)};
  for (int side = 0; side < 2; ++side) {
    const std::uint32_t receiver = serials[side];
    const std::uint32_t other = serials[1 - side];
    ColliderRecord* self = Present(receiver, lookup);
    ColliderRecord* them = Present(other, lookup);
    if (!self || !them) return;
    Collision& collision = collision_;  // reused: its contacts keep their capacity
    collision.contacts.clear();
    collision.collider = them->collider;
    collision.gameObject = &them->collider->gameObject();
    collision.rigidbody = them->body ? them->body->rigidbody : nullptr;
    const btVector3 selfVelocity = self->body ? self->body->velocityBefore : btVector3(0, 0, 0);
    const btVector3 otherVelocity = them->body ? them->body->velocityBefore : btVector3(0, 0, 0);
    collision.relativeVelocity = bullet::ToVec3(otherVelocity - selfVelocity);
    const float towardsSelf = side == 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < event.pointCount; ++i) {
      const RawPoint& p = points_[event.firstPoint + i];
      collision.contacts.push_back(
          {bullet::ToVec3((p.onA + p.onB) * 0.5f), bullet::ToVec3(p.normalTowardsA * towardsSelf), p.distance});
    }
    DeliverToSide(receiver, other, lookup,
                  [&collision](Component& c, ColliderRecord&) { ComponentEvents::CollisionEnter(c, collision); });
  }
}

}  // namespace engine
