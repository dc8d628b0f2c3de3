/*
 * Gives a component its link to the scene and turns several conditions into one live state.
 * Accessors go through the owning object to the scene and runtime, so they need a valid owner.
 * Changes to the enabled flag pass through RefreshLive, which fires OnEnable and OnDisable only on
 * real transitions. Routines need a live component, while delayed calls are queued by name without
 * that check.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Runtime& Component::runtime() const { return owner_->scene().runtime(); }
Clock& Component::Time() const { return runtime().clock; }
Input& Component::GetInput() const { return runtime().input; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshLive();
}

// `live_` is updated before the callbacks, so OnEnable can already start routines and OnDisable
// cannot; a nested SetEnabled also compares against the new state.
void Component::RefreshLive() {
  const bool shouldBeLive = awoken_ && enabled_ && !destroying_ && owner_->ActiveInHierarchy();
  if (shouldBeLive == live_) return;
  live_ = shouldBeLive;
  if (live_) {
    OnEnable();
  } else {
    StopAllRoutines();
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!live_) {
    Log::Warning("a routine cannot start on a component that is not active and enabled");
    return {};
  }
  return scene().Scheduler().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { scene().Scheduler().Routines().Stop(id); }
void Component::StopAllRoutines() { scene().Scheduler().Routines().StopAll(this); }

// Rebinding a name replaces its operation, so each name has at most one entry and ReceiveMessage
// can stop at the first match.
void Component::BindMessage(std::string name, std::function<void()> operation) {
  for (auto& [bound, op] : messages_) {
    if (bound == name) {
      op = std::move(operation);
      return;
    }
  }
  messages_.emplace_back(std::move(name), std::move(operation));
}

bool Component::ReceiveMessage(std::string_view name) {
  for (auto& [bound, op] : messages_) {
    if (bound != name) continue;
    auto call = op;  // the operation may rebind messages while it runs
    call();
    return true;
  }
  return false;
}

void Component::Invoke(std::string name, float seconds) {
  Ref<GameObject> target(owner_);
  // The callback keeps its own copy because `name` is moved away as the key for CancelInvoke and
  // IsInvoking.
  std::string message = name;
  CallAfter(seconds, [target, message] {
    if (GameObject* object = target.Get()) object->SendMessage(message);
  }, std::move(name));
}

void Component::CallAfter(float seconds, std::function<void()> call, std::string name) {
  // The due time is absolute: 3 seconds requested at clock time 12 gives 15.
  scene().Scheduler().Delayed().Schedule(this, LifeToken(), Time().Time() + seconds, std::move(name), std::move(call));
}

void Component::CancelInvoke(std::string_view name) { scene().Scheduler().Delayed().Cancel(this, name); }
bool Component::IsInvoking(std::string_view name) const { return scene().Scheduler().Delayed().IsPending(this, name); }

void Component::Destroy(GameObject* object) const { scene().Destroy(object); }
void Component::Destroy(Component* component) const { scene().Destroy(component); }

GameObject* Component::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) const {
  return scene().Instantiate(objectTemplate, parent);
}

}  // namespace engine
