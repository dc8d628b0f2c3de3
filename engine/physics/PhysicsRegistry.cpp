/*
 * Gives each registered physics component a heap record linked both ways, and hands changed
 * records to the StructureBuilder in batches. Adding or changing something sets a dirty flag and
 * queues the record; Flush later empties the queues in dependency order, colliders before bodies
 * before joints. Removal acts at once: the Bullet side goes first, then the component's link and
 * the queue entry, and the record is destroyed last, because raw pointers to it sit in those
 * places. A component's link_ names the registry it belongs to, and lookups check it, so a record
 * of another world is not returned.
 */
#include "engine/physics/PhysicsRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StructureBuilder.h"

namespace engine {

namespace {

// The record's own flag keeps it in the queue at most once, however often it is marked, without a
// search.
template <class Record>
void Queue(Record& record, std::vector<Record*>& queue) {
  if (record.queued) return;
  record.queued = true;
  queue.push_back(&record);
}

/// Takes the records out of `queue` in registration order, for one pass of Flush.
template <class Record>
std::vector<Record*> TakeInOrder(std::vector<Record*>& queue) {
  // The swap empties the member queue, so records marked while the pass runs collect there and do
  // not disturb the loop.
  std::vector<Record*> taken;
  taken.swap(queue);
  // Serials are unique within a queue, so the order does not depend on who marked first: serials
  // marked as 7, 3, 5 are built as 3, 5, 7.
  std::sort(taken.begin(), taken.end(), [](const Record* a, const Record* b) { return a->serial < b->serial; });
  for (Record* record : taken) record->queued = false;
  return taken;
}

// Must run before the record is destroyed, or the next Flush would follow a dangling pointer.
template <class Record>
void Unqueue(Record& record, std::vector<Record*>& queue) {
  if (record.queued) std::erase(queue, &record);
  record.queued = false;
}

template <class Record>
void EraseRecord(std::vector<std::unique_ptr<Record>>& records, const Record* record) {
  std::erase_if(records, [record](const std::unique_ptr<Record>& r) { return r.get() == record; });
}

}  // namespace

PhysicsRegistry::PhysicsRegistry(StructureBuilder& builder) : builder_(builder) {}

// Constraints go before the bodies they join, and bodies before the colliders whose shapes they
// may use directly. Clearing each link keeps a component that outlives this registry from calling
// into it.
PhysicsRegistry::~PhysicsRegistry() {
  for (auto& joint : joints_) {
    builder_.DropJoint(*joint);
    joint->joint->link_ = {};
  }
  for (auto& body : bodies_) {
    builder_.RemoveFromBullet(*body);
    body->rigidbody->link_ = {};
  }
  for (auto& collider : colliders_) {
    builder_.Detach(*collider);
    collider->collider->link_ = {};
  }
}

void PhysicsRegistry::AdoptOrphans(Scene& scene) {
  // Objects that survived a reload keep their components live: they move over to this world
  // (their old one may still exist while the new scene is built).
  const std::vector<Component*>& components = scene.Objects().ComponentsInOrder();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i];
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && rb->link_.registry != this) {
      // Removal from the old registry stores the body's velocities in the component, so the motion
      // carries over to this world. A registry already destroyed has cleared the link, and then
      // there is nothing to remove.
      if (rb->link_.registry) rb->link_.registry->RemoveBody(*rb);
      AddBody(*rb);
    } else if (auto* col = dynamic_cast<Collider*>(c); col && col->link_.registry != this) {
      if (col->link_.registry) col->link_.registry->RemoveCollider(*col);
      AddCollider(*col);
    } else if (auto* joint = dynamic_cast<CharacterJoint*>(c); joint && joint->link_.registry != this) {
      if (joint->link_.registry) joint->link_.registry->RemoveJoint(*joint);
      AddJoint(*joint);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsRegistry::AddBody(Rigidbody& rigidbody) {
  if (rigidbody.link_.registry == this) return;
  auto record = std::make_unique<BodyRecord>();
  record->rigidbody = &rigidbody;
  record->carried = &rigidbody.carried_;
  record->serial = nextSerial_++;
  record->filter.body = record.get();
  record->parent = rigidbody.transform().Parent();
  record->depth = rigidbody.transform().Depth();
  rigidbody.link_ = {this, record.get()};
  // The record lives on the heap, so this reference and the raw pointers elsewhere stay valid when
  // bodies_ grows or is sorted.
  BodyRecord& added = *record;
  bodies_.push_back(std::move(record));
  MarkOrder();
  MarkBody(added);
  MarkCollidersBelow(rigidbody);  // they may belong to it now
}

void PhysicsRegistry::RemoveBody(Rigidbody& rigidbody) {
  BodyRecord* record = RecordOf(rigidbody);
  if (!record) return;
  // Constraints refer to the Bullet body, so they must go while it still exists.
  builder_.DropJointsOf(*record);
  if (record->body) {
    // A body that comes back carries on with the motion it had.
    rigidbody.carried_.velocity = bullet::ToVec3(record->body->getLinearVelocity());
    rigidbody.carried_.angularVelocity = bullet::ToVec3(record->body->getAngularVelocity());
  }
  builder_.RemoveFromBullet(*record);
  // Its colliders belong to a body further up now, or are static.
  std::vector<ColliderRecord*> members = record->parts;
  // Working on a copy keeps the loop valid even if Detach edits the body's own lists.
  members.insert(members.end(), record->triggers.begin(), record->triggers.end());
  for (ColliderRecord* collider : members) {
    builder_.Detach(*collider);
    MarkCollider(*collider);
  }
  builder_.Retire(std::move(record->ownShape));
  rigidbody.link_ = {};
  Unqueue(*record, markedBodies_);
  EraseRecord(bodies_, record);
  // Set even when nothing was queued, so the next Flush still reaches the builder's EndFlush.
  pending_ = true;
}

void PhysicsRegistry::AddCollider(Collider& collider) {
  if (collider.link_.registry == this) return;
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->serial = nextSerial_++;
  // Bodies draw from the same counter, so their slots stay null: with a body at 1 and a collider
  // at 2, the table grows to three entries and only the last is filled.
  if (bySerial_.size() <= record->serial) bySerial_.resize(record->serial + 1, nullptr);
  bySerial_[record->serial] = record.get();
  collider.link_ = {this, record.get()};
  ColliderRecord& added = *record;
  colliders_.push_back(std::move(record));
  MarkCollider(added);
}

void PhysicsRegistry::RemoveCollider(Collider& collider) {
  ColliderRecord* record = RecordOf(collider);
  if (!record) return;
  builder_.Detach(*record);
  builder_.Retire(std::move(record->shape));
  // Serials are not reused, so a late lookup with this one gives null, not a freed or different
  // collider.
  bySerial_[record->serial] = nullptr;
  collider.link_ = {};
  Unqueue(*record, markedColliders_);
  EraseRecord(colliders_, record);
  pending_ = true;
}

void PhysicsRegistry::AddJoint(CharacterJoint& joint) {
  if (joint.link_.registry == this) return;
  auto record = std::make_unique<JointRecord>();
  record->joint = &joint;
  record->serial = nextJointSerial_++;
  joint.link_ = {this, record.get()};
  JointRecord& added = *record;
  joints_.push_back(std::move(record));
  MarkJoint(added);
}

void PhysicsRegistry::RemoveJoint(CharacterJoint& joint) {
  JointRecord* record = joint.link_.registry == this ? joint.link_.record : nullptr;
  if (!record) return;
  builder_.DropJoint(*record);
  joint.link_ = {};
  Unqueue(*record, markedJoints_);
  EraseRecord(joints_, record);
}

void PhysicsRegistry::MarkCollidersBelow(const Rigidbody& rigidbody) {
  std::vector<const Transform*> open{&rigidbody.transform()};
  while (!open.empty()) {
    const Transform* t = open.back();
    open.pop_back();
    const auto& components = t->gameObject().Components();
    // The starting object is exempt from the check because its body is the one being added. With
    // new body A above B, and B above C with its own registered body, colliders on A and B are
    // marked and those on C and below are not.
    if (t != &rigidbody.transform()) {
      const bool ownBody = std::any_of(components.begin(), components.end(), [this](const auto& c) {
        const auto* rb = dynamic_cast<const Rigidbody*>(c.get());
        return rb && RecordOf(*rb);
      });
      if (ownBody) continue;  // the colliders below stay with that body
    }
    for (const auto& component : components) {
      const auto* collider = dynamic_cast<const Collider*>(component.get());
      if (ColliderRecord* record = collider ? RecordOf(*collider) : nullptr) MarkCollider(*record);
    }
    for (const Transform* child : t->Children()) open.push_back(child);
  }
}

// ---------------------------------------------------------------------------------------------
// Changes

void PhysicsRegistry::Prepare(Rigidbody& rigidbody) {
  // The whole queue is built, not just this body, and only then are the settings applied, so they
  // reach the rebuilt body.
  Flush();
  if (BodyRecord* record = RecordOf(rigidbody)) builder_.ApplyBodySettings(*record);
}

void PhysicsRegistry::ColliderChanged(Collider& collider) {
  if (ColliderRecord* record = RecordOf(collider)) MarkCollider(*record);
}

void PhysicsRegistry::MarkCollider(ColliderRecord& collider) {
  collider.dirty = true;
  Queue(collider, markedColliders_);
  pending_ = true;
}

void PhysicsRegistry::MarkBody(BodyRecord& body) {
  body.shapeDirty = true;
  Queue(body, markedBodies_);
  pending_ = true;
}

void PhysicsRegistry::MarkJoint(JointRecord& joint) {
  joint.dirty = true;
  Queue(joint, markedJoints_);
  pending_ = true;
}

void PhysicsRegistry::MarkFilters() {
  filtersDirty_ = true;
  pending_ = true;
}

void PhysicsRegistry::Flush() {
  if (!pending_) return;
  // Cleared before the work, so a mark made during the passes raises it again for another Flush.
  pending_ = false;
  for (ColliderRecord* collider : TakeInOrder(markedColliders_)) {
    if (collider->dirty) builder_.Resolve(*collider);
  }
  // The queue is taken only now, so a body marked while colliders were resolved is still built in
  // this Flush.
  for (BodyRecord* body : TakeInOrder(markedBodies_)) {
    if (body->shapeDirty) builder_.RebuildBody(*body);
  }
  if (filtersDirty_) {
    builder_.RefreshFilters();
    filtersDirty_ = false;
  }
  for (JointRecord* joint : TakeInOrder(markedJoints_)) {
    // Putting a waiting joint back does not raise pending_, so it alone causes no further work;
    // MarkJointsWaiting raises it once the joint may succeed.
    if (joint->dirty || !joint->constraint) builder_.RebuildJoint(*joint);
    // One still waiting for its bodies is tried again at every Flush.
    if (!joint->constraint) Queue(*joint, markedJoints_);
  }
  builder_.EndFlush();
}

void PhysicsRegistry::SortBodies() {
  if (!orderDirty_) return;
  orderDirty_ = false;
  // Stability keeps siblings in their earlier order: depths 2, 0, 1, 0 become 0, 0, 1, 2 with the
  // two roots unswapped. The depths are those stored in the records, so a changed one must be
  // written before sorting.
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const std::unique_ptr<BodyRecord>& a, const std::unique_ptr<BodyRecord>& b) { return a->depth < b->depth; });
}

// ---------------------------------------------------------------------------------------------
// Look-ups

BodyRecord* PhysicsRegistry::FindBodyFor(const Collider& collider) const {
  // The walk starts at the collider's own object and the first match wins. A Rigidbody not
  // registered here is passed over, so the collider can belong to one further up.
  for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
    for (const auto& component : t->gameObject().Components()) {
      const auto* rb = dynamic_cast<const Rigidbody*>(component.get());
      if (BodyRecord* record = rb ? RecordOf(*rb) : nullptr) return record;
    }
  }
  return nullptr;
}

ColliderRecord* PhysicsRegistry::FindCollider(std::uint32_t serial) const {
  // Null for serial 0, which is never issued, for a body's serial, for a removed collider and for
  // numbers past the table.
  return serial < bySerial_.size() ? bySerial_[serial] : nullptr;
}

BodyRecord* PhysicsRegistry::RecordOf(const Rigidbody& rigidbody) const {
  return rigidbody.link_.registry == this ? rigidbody.link_.record : nullptr;
}

ColliderRecord* PhysicsRegistry::RecordOf(const Collider& collider) const {
  return collider.link_.registry == this ? collider.link_.record : nullptr;
}

}  // namespace engine
