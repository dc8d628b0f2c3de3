#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Clock;
class Collider;
class GameObject;
class Input;
class Runtime;
class Scene;
class Transform;
struct Collision;
struct ObjectTemplate;
class RequiredRefs;

/// Base of every behaviour attached to a game object. The engine calls the hooks below:
/// `Awake` once, when the component first belongs to an active hierarchy (at scene load for active
/// objects, at first activation for inactive ones, at once for `AddComponent` and instantiated
/// templates); `OnEnable`/`OnDisable` each time it becomes live or stops being live (live: woken,
/// enabled, its object active in hierarchy, not destroyed); `Start` once before its first
/// `Update`; `OnDestroy` when it is deleted at the end of a frame. Leaves should be `final`.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Runtime& runtime() const;
  /// Game and real time of the runtime this component lives in.
  Clock& Time() const;
  /// This frame's touches and mouse.
  Input& GetInput() const;

  bool Enabled() const { return enabled_; }
  /// Enables or disables this component; disabling stops all its routines.
  void SetEnabled(bool enabled);
  /// Woken, enabled, its object active in hierarchy and not being destroyed.
  bool IsActiveAndEnabled() const { return live_; }
  bool IsAwake() const { return awoken_; }

  // Sibling and hierarchy look-ups on this component's object (see GameObject).
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// Starts `routine` on this component and runs its first step at once. A component that is not
  /// live cannot start routines (a warning; no id). Routines stop when the component is disabled,
  /// deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  /// Binds a message name to an operation of this component, for `GameObject::SendMessage`,
  /// `Invoke` and animation clip events. A second binding of the same name replaces the first.
  void BindMessage(std::string name, std::function<void()> operation);
  /// Runs the bound operation named `name`; false when this component did not bind it.
  bool ReceiveMessage(std::string_view name);

  /// Sends the message `name` to this component's object after `seconds` of game time. The call
  /// dies with this component and its scene.
  void Invoke(std::string name, float seconds);
  /// Runs `call` after `seconds` of game time unless this component is gone by then.
  void CallAfter(float seconds, std::function<void()> call, std::string name = {});
  /// Cancels pending `Invoke`/`CallAfter` calls of that name (all when empty).
  void CancelInvoke(std::string_view name = {});
  bool IsInvoking(std::string_view name = {}) const;

  /// Destroys an object (with its children) or a component at the end of this frame.
  void Destroy(GameObject* object) const;
  void Destroy(Component* component) const;
  /// Builds `objectTemplate` under `parent` (null: a root) and wakes its components.
  GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr) const;

  /// Names the references this component cannot work without (`refs.Need("field", field)`), so
  /// a scene whose build left one empty is refused before it wakes (CheckRequiredRefs). None by
  /// default; a reference found at run time (a service, a sibling) is not listed.
  virtual void ListRequiredRefs(RequiredRefs& /*refs*/) const {}

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class ObjectStore;
  friend class GameObject;
  friend class FrameDriver;
  friend class ComponentEvents;

  void RefreshLive();

  // The per-frame hooks. Private, so an override cannot call these: each marks its component as
  // having nothing to do there, and the frame driver stops calling it (a scene has thousands of
  // components and a few dozen with per-frame work).
  virtual void Update() { emptyHooks_ |= kEmptyUpdate; }
  virtual void FixedUpdate() { emptyHooks_ |= kEmptyFixedUpdate; }
  virtual void LateUpdate() { emptyHooks_ |= kEmptyLateUpdate; }
  static constexpr std::uint8_t kEmptyUpdate = 1, kEmptyFixedUpdate = 2, kEmptyLateUpdate = 4;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroying_ = false;
  std::uint8_t emptyHooks_ = 0;  // kEmpty... bits of the hooks that ran as the empty ones above
  std::vector<std::pair<std::string, std::function<void()>>> messages_;
};

/// Lets engine systems (physics contacts, animation) deliver the contact hooks of a component.
class ComponentEvents {
 public:
  static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
  static void TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
  static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
  static void CollisionEnter(Component& c, const Collision& collision) { c.OnCollisionEnter(collision); }
};

}  // namespace engine

#include "engine/core/GameObject.h"
