#include "engine/physics/SceneMirror.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyShape.h"
#include "engine/physics/BulletContext.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/FiniteCheck.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StructureBuilder.h"
#include "engine/platform/Log.h"

namespace engine {

using bullet::ToBt;
using bullet::ToQuat;
using bullet::ToVec3;

SceneMirror::SceneMirror(PhysicsRegistry& registry, StructureBuilder& builder, BulletContext& bullet)
    : registry_(registry), builder_(builder), bullet_(bullet) {}

void SceneMirror::Sync() {
  ReadScene();
  registry_.Flush();
  registry_.SortBodies();
  PushPoses(true);
}

void SceneMirror::ReadScene() {
  poses_.StartPass();
  registry_.SortBodies();
  for (const auto& body : registry_.Bodies()) ReadBody(*body);
  for (const auto& collider : registry_.Colliders()) {
    collider->unmoved = StaysPut(*collider);
    if (!collider->unmoved) ReadCollider(*collider);
  }
}

bool SceneMirror::StaysPut(const ColliderRecord& record) {
  // The ground and the tiles: once placed, a check of their transform's version and their own
  // values, instead of reading their pose, shape and layer into the record again.
  if (record.role != ColliderRole::Static || record.dirty || !record.pushed || record.readVersion == 0) return false;
  const Collider& collider = *record.collider;
  const Transform& transform = collider.transform();
  return transform.Parent() == record.parent && !collider.isTrigger && collider.gameObject().layer == record.layer &&
         collider.center == record.pushedCenter && transform.WorldVersion() == record.readVersion &&
         collider.Signature(record.pose.scale) == record.signature;
}

void SceneMirror::ReadBody(BodyRecord& record) {
  const Transform& transform = record.rigidbody->transform();
  record.pose = poses_.Read(transform);
  const int depth = transform.Depth();
  if (transform.Parent() != record.parent || depth != record.depth) {
    // Bodies are written back parents first.
    record.parent = transform.Parent();
    record.depth = depth;
    registry_.MarkOrder();
  }
  if (record.body && !record.shapeDirty) builder_.ApplyBodySettings(record);  // also adds a body that waited
}

void SceneMirror::ReadCollider(ColliderRecord& record) {
  record.center = record.collider->center;
  if (record.dirty) return;
  Collider& collider = *record.collider;
  const Transform& transform = collider.transform();
  const bool wantsTrigger = collider.isTrigger;
  const bool moved = transform.Parent() != record.parent;
  if (moved || (record.role != ColliderRole::None && wantsTrigger != (record.role == ColliderRole::Trigger))) {
    registry_.MarkCollider(record);
    return;
  }
  const int rawLayer = collider.gameObject().layer;
  const int layer = LayerMatrix::Safe(rawLayer);
  if (layer != rawLayer && !record.warnedLayer) {
    Log::Warning("object '" + collider.gameObject().name + "' has layer " + std::to_string(rawLayer) +
                 "; physics takes it as layer 0");
    record.warnedLayer = true;
  }
  if (layer != record.layer) builder_.RefreshLayer(record, layer);

  const bool onBodyObject = record.role == ColliderRole::BodyPart && &collider.gameObject() == &record.body->rigidbody->gameObject();
  record.pose = onBodyObject ? record.body->pose : poses_.Read(transform);
  record.readVersion = record.role == ColliderRole::Static ? transform.WorldVersion() : 0;
  const ShapeSignature signature = collider.Signature(record.pose.scale);
  if (signature != record.signature) {
    // Sizes written every frame (a sight sphere) swap the shape of an object in place.
    if (record.role == ColliderRole::Static || record.role == ColliderRole::Trigger) builder_.ReshapeOwnObject(record);
    else registry_.MarkCollider(record);
    return;
  }
  if (record.role == ColliderRole::BodyPart && !onBodyObject && record.childIndex >= 0 && record.body->ownShape) {
    // A collider on a child object that moved against its body (an animated bone).
    btTransform child = FrameInBodyObject(record, *record.body);
    child.setOrigin(child.getOrigin() - record.body->objectToBody.getOrigin());
    if (!(child == record.inBody)) {
      record.inBody = child;
      static_cast<btCompoundShape*>(record.body->ownShape.get())->updateChildTransform(record.childIndex, child, true);
    }
  }
}

void SceneMirror::PushPoses(bool forQuery) {
  btDiscreteDynamicsWorld& world = bullet_.world;
  for (const auto& record : registry_.Bodies()) {
    if (!record->inWorld) continue;
    if (!Finite(record->pose)) {
      if (!record->warnedPose) {
        Log::Warning("rigid body on '" + record->rigidbody->gameObject().name + "' has a non-finite pose; physics keeps its last one");
        record->warnedPose = true;
      }
      continue;
    }
    record->warnedPose = false;
    btRigidBody& body = *record->body;
    const btTransform placed = ToBt(record->pose.position, record->pose.rotation) * record->objectToBody;
    if (record->kinematic) {
      // Bullet takes the kinematic velocity from the move since the last step.
      if (placed == body.getWorldTransform()) continue;
      body.setWorldTransform(placed);
    } else {
      if (record->hasWritten && record->pose == record->written) continue;
      // Someone moved a dynamic body by hand: it goes there, keeping its velocity.
      body.setWorldTransform(placed);
      body.setInterpolationWorldTransform(placed);
      body.activate(true);
      record->written = record->pose;
      record->hasWritten = true;
      record->hasSteps = false;
    }
    if (forQuery) world.updateSingleAabb(&body);
  }
  for (const auto& record : registry_.Colliders()) {
    if (!record->object || record->unmoved) continue;
    // Most colliders stand still (the ground, the tiles): same pose and centre as when their
    // object was last placed (in the world then, with a finite pose), so nothing to do.
    const Vec3 center = record->center;
    if (record->pushed && record->pose == record->pushedPose && center == record->pushedCenter) {
      record->warnedPose = false;
      continue;
    }
    if (!record->object->getBroadphaseHandle()) builder_.AddToBullet(*record);
    if (!Finite(record->pose)) {
      if (!record->warnedPose) {
        Log::Warning("collider on '" + record->collider->gameObject().name + "' has a non-finite pose; physics keeps its last one");
        record->warnedPose = true;
      }
      continue;
    }
    record->warnedPose = false;
    const btTransform placed = ColliderPose(*record);
    record->pushedPose = record->pose;
    record->pushedCenter = record->collider->center;  // what ColliderPose placed it by
    record->pushed = record->object->getBroadphaseHandle() != nullptr;
    if (placed == record->object->getWorldTransform()) continue;
    record->object->setWorldTransform(placed);
    // Sleeping static colliders are left alone by Bullet's own bounds update.
    if (forQuery || record->role == ColliderRole::Static) world.updateSingleAabb(record->object.get());
  }
}

void SceneMirror::WriteBack() {
  // Bodies come parents first (by depth), so once a body is written nothing after it moves it or
  // its ancestors: one pass of the pose reader serves every parent read and every read-back, with
  // the same numbers as reading each afresh once all are written. Should the order ever not hold,
  // the pass starts again rather than use a pose a later write moved.
  poses_.StartPass();
  int lastDepth = 0;
  for (const auto& record : registry_.Bodies()) {
    if (!record->inWorld || record->kinematic) continue;
    if (record->depth < lastDepth) poses_.StartPass();
    lastDepth = record->depth;
    btRigidBody& body = *record->body;
    Transform& transform = record->rigidbody->transform();
    if (!Finite(body.getWorldTransform()) || !Finite(ToVec3(body.getLinearVelocity())) ||
        !Finite(ToVec3(body.getAngularVelocity()))) {
      // A blown-up body would poison the whole world; put it back where it was, at rest.
      Log::Error("rigid body on '" + record->rigidbody->gameObject().name + "' left the numbers; reset to its last pose");
      const btTransform back = ToBt(record->written.position, record->written.rotation) * record->objectToBody;
      body.setWorldTransform(back);
      body.setInterpolationWorldTransform(back);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.clearForces();
    } else {
      const btTransform object = body.getWorldTransform() * record->bodyToObject;
      const Transform* parent = transform.Parent();
      WriteWorldPoseUnder(transform, parent ? poses_.Read(*parent) : WorldPose{}, ToVec3(object.getOrigin()),
                          ToQuat(object.getRotation()));
    }
    record->written = poses_.Read(transform);
    record->hasWritten = true;
    record->stepBefore = record->hasSteps ? record->stepLast : record->written;
    record->stepLast = record->written;
    record->hasSteps = true;
  }
}

void SceneMirror::Interpolate(float alpha) {
  bool any = false;
  for (const auto& record : registry_.Bodies()) {
    if (!record->inWorld || record->kinematic || !record->hasSteps || !record->rigidbody->interpolate) continue;
    any = true;
    WriteWorldPose(record->rigidbody->transform(), glm::mix(record->stepBefore.position, record->stepLast.position, alpha),
                   Slerp(record->stepBefore.rotation, record->stepLast.rotation, alpha));
  }
  if (!any) return;
  // What we showed is ours, not a teleport.
  poses_.StartPass();
  for (const auto& record : registry_.Bodies()) {
    if (record->inWorld && !record->kinematic) record->written = poses_.Read(record->rigidbody->transform());
  }
}

}  // namespace engine
