#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

/// A named node of the scene: a transform, children (through the transform) and components.
/// Made by `ObjectStore::CreateObject` (also `Scene::CreateObject`) or a template; owned by its scene; deleted at the end of the
/// frame `Destroy` was called in, or at a scene reload unless it survives reloads.
class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  /// Layer number 0..31 (names in the scene's layer table).
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool ActiveSelf() const { return active_; }
  /// True when this object and all its parents are active.
  bool ActiveInHierarchy() const;
  /// Activates or deactivates this object; wakes, enables or disables components below it.
  void SetActive(bool active);
  bool CompareTag(std::string_view other) const { return tag == other; }
  /// Destroy was called on this object or an ancestor; it is deleted at the end of the frame.
  bool IsBeingDestroyed() const;

  /// Adds a component built from `args`. If the object is active in hierarchy (and the scene is
  /// not being built) the component wakes at once: Awake, then OnEnable.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  /// The first component of type T on this object, or null.
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  /// Depth-first, this object first. Without `includeInactive`, inactive objects are skipped.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object first, then up the parent chain.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Calls the operation bound to `name` on every component of this object that bound it;
  /// returns how many did.
  int SendMessage(std::string_view name);

  /// Keeps this object's root hierarchy alive across scene reloads.
  void SetSurvivesReload(bool survives);
  bool SurvivesReload() const;

 private:
  friend class ObjectStore;
  friend class Transform;
  void AddComponentImpl(std::unique_ptr<Component> component);

  Scene* scene_;
  Transform transform_;
  bool active_ = true;
  bool destroyRequested_ = false;
  bool survivesReload_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  AddComponentImpl(std::move(component));
  return raw;
}

namespace detail {
/// `component` as a T, or null. For a final component class a comparison of dynamic types gives
/// what the cast gives (nothing derives from T) at a fraction of the cast's walk of the class
/// tree: cameras and game components look components up every frame on busy objects.
template <class T>
T* ComponentAs(Component* component) {
  if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
    return component && typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* typed = detail::ComponentAs<T>(c.get())) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_) {
    if (auto* typed = detail::ComponentAs<T>(c.get())) found.push_back(typed);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const Transform* child : transform_.Children()) {
    if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !ActiveInHierarchy()) return found;
  for (T* own : GetComponents<T>()) found.push_back(own);
  for (const Transform* child : transform_.Children()) {
    for (T* below : child->gameObject().GetComponentsInChildren<T>(includeInactive)) found.push_back(below);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = &transform_; t; t = t->Parent()) {
    const GameObject& object = t->gameObject();
    if (!includeInactive && !object.ActiveInHierarchy()) continue;
    if (T* found = object.GetComponent<T>()) return found;
  }
  return nullptr;
}

// Component's look-ups forward to its object; defined here, where GameObject is complete.
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
