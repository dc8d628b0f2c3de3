#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <LinearMath/btVector3.h>

#include "engine/physics/Collision.h"

class btDispatcher;

namespace engine {

struct ColliderRecord;

/// Turns the contact manifolds Bullet keeps after a step into the events of that step: trigger
/// enter on the first step of an overlap, stay on every later one, exit on the first step
/// without it (from the difference of two steps' sets of overlapping pairs), and collision enter
/// for solid pairs that begin to touch. Pairs are keyed by collider serials, so
/// the order of events is the same on every run, and a collider that left the world and came
/// back starts afresh.
class ContactTracker {
 public:
  ContactTracker();
  /// Finds the live record of a collider serial; null when it has left the world.
  using Lookup = std::function<ColliderRecord*(std::uint32_t serial)>;

  /// Reads every manifold of `dispatcher` after a Bullet step and adds that step's events to
  /// those waiting for Deliver.
  void Collect(btDispatcher& dispatcher);
  /// Calls the components of both sides of each waiting event, skipping any side that has left
  /// the world meanwhile (also during this delivery), and forgets them.
  void Deliver(const Lookup& lookup);

 private:
  struct RawPoint {
    std::uint64_t key;
    btVector3 onA;
    btVector3 onB;
    btVector3 normalTowardsA;  // unit
    float distance;
    bool trigger;
    std::uint32_t order;  // place in the step's collection: keeps one pair's points in Bullet's order
  };
  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind;
    std::uint64_t key;
    std::size_t firstPoint = 0;  // CollisionEnter: its points in points_
    std::size_t pointCount = 0;
  };

  void Emit(EventKind kind, std::uint64_t key, std::size_t firstPoint = 0, std::size_t count = 0);
  void DeliverCollision(const Event& event, const Lookup& lookup);

  std::vector<RawPoint> points_;
  std::vector<std::uint64_t> triggerPairs_;   // sorted
  std::vector<std::uint64_t> touchingPairs_;  // sorted
  std::vector<std::uint64_t> nextTriggerPairs_;
  std::vector<std::uint64_t> nextTouchingPairs_;
  std::vector<Event> events_;
  std::vector<Event> collisions_;  // this step's collision enters, kept for their capacity
  Collision collision_;            // the one being delivered
};

}  // namespace engine
