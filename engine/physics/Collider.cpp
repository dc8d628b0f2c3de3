/*
 * Ties a collider's life to the physics registry, and finds its body from the registry's record
 * or, failing that, the object hierarchy.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace engine {

void Collider::OnEnable() { scene().GetSystem<PhysicsWorld>().Registry().AddCollider(*this); }
void Collider::OnDisable() { Leave(); }
void Collider::OnDestroy() { Leave(); }
Collider::~Collider() { Leave(); }

void Collider::Leave() {
  if (link_.registry) link_.registry->RemoveCollider(*this);
}

// The flag is stored even when unregistered; the registry is told only while linked.
void Collider::SetTrigger(bool trigger) {
  isTrigger = trigger;
  if (link_.registry) link_.registry->ColliderChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // As the world last worked it out, unless a change waits; then as it will.
  if (const ColliderRecord* record = link_.record; record && !record->dirty && record->role != ColliderRole::None) {
    return record->body ? record->body->rigidbody : nullptr;
  }
  // Walks from the collider's own object to the root, so the nearest live body wins and disabled
  // ones are passed over.
  for (const Transform* t = &transform(); t; t = t->Parent()) {
    for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>()) {
      if (rb->IsActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

// Keeps NaN and infinity out of shape sizes: -2 gives 2, NaN gives 0.
float Collider::SafeLength(float value, const char* what) {
  if (!std::isfinite(value)) {
    Log::Warning(std::string(what) + " must be finite; taken as 0");
    return 0.0f;
  }
  return std::fabs(value);
}

}  // namespace engine
