#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ObjectStore.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/SceneScheduler.h"

namespace engine {

class Runtime;

/// One loaded scene: its name and build index, its 32 named layers, and the parts that do its
/// jobs: the object store (objects, their components, destruction and survivors), the registry
/// (engine systems and game services) and the scheduler (routines and delayed calls). The
/// everyday object operations are here too, spelled as on the store. Everything in a scene ends
/// with it (objects that survive reloads move to the next scene).
class Scene {
 public:
  static constexpr int kLayerCount = 32;

  Scene(Runtime& runtime, int buildIndex, std::string name);
  /// Objects first (their OnDestroy may still talk to the systems), then the systems, newest
  /// first, then the routines and calls left.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Runtime& runtime() const { return runtime_; }
  int BuildIndex() const { return buildIndex_; }
  const std::string& Name() const { return name_; }

  // Layers: numbers 0..31 with names; layer 0 is "Default".
  /// Names layer `layer` (0..31); out-of-range numbers are ignored.
  void SetLayerName(int layer, std::string name);
  /// The number of the layer named `name`, or -1 when the table lacks it.
  int NameToLayer(std::string_view name) const;
  /// The name of layer `layer`, empty when unnamed or out of range.
  std::string_view LayerToName(int layer) const;
  /// Bit mask of the named layers; unknown names add nothing.
  std::uint32_t LayerMask(std::initializer_list<std::string_view> names) const;

  /// The scene's objects and components (see ObjectStore); as long as the scene.
  ObjectStore& Objects() { return objects_; }
  const ObjectStore& Objects() const { return objects_; }
  /// The scene's engine systems and game services (see SceneRegistry); as long as the scene.
  SceneRegistry& Registry() { return registry_; }
  const SceneRegistry& Registry() const { return registry_; }
  /// The scene's routines and delayed calls (see SceneScheduler); as long as the scene.
  SceneScheduler& Scheduler() { return scheduler_; }

  // The everyday operations, spelled and documented as on the parts.
  /// ObjectStore::CreateObject: an empty active object under `parent` (null: a root).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr) {
    return objects_.CreateObject(std::move(name), parent);
  }
  /// ObjectStore::Instantiate: builds a template and wakes it.
  GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr) {
    return objects_.Instantiate(objectTemplate, parent);
  }
  GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent, Vec3 worldPosition,
                          Quat worldRotation) {
    return objects_.Instantiate(objectTemplate, parent, worldPosition, worldRotation);
  }
  /// ObjectStore::Build: runs `build` with waking held back, then wakes what it made.
  template <class F>
  void Build(F&& build) {
    objects_.Build(std::forward<F>(build));
  }
  /// ObjectStore::Destroy: deleted at the end of the frame.
  void Destroy(GameObject* object) { objects_.Destroy(object); }
  void Destroy(Component* component) { objects_.Destroy(component); }
  /// ObjectStore::Find and friends: look-ups in hierarchy order.
  GameObject* Find(std::string_view name, bool includeInactive = false) const {
    return objects_.Find(name, includeInactive);
  }
  template <class T> T* FindObjectOfType(bool includeInactive = false) const {
    return objects_.FindObjectOfType<T>(includeInactive);
  }
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    return objects_.FindObjectsOfType<T>(includeInactive);
  }
  /// SceneRegistry::GetSystem and FindSystem: the scene's engine system of type T.
  template <class T> T& GetSystem() { return registry_.GetSystem<T>(); }
  template <class T> T* FindSystem() const { return registry_.FindSystem<T>(); }

 private:
  friend class SceneManager;
  /// Moves every surviving root of `from` (a scene being replaced) into this one, with the
  /// routines, delayed calls and service registrations of their components.
  void AdoptSurvivorsOf(Scene& from);

  Runtime& runtime_;
  int buildIndex_;
  std::string name_;
  std::array<std::string, kLayerCount> layers_{};
  // Declared in the order they may need each other while they end: the store last, so it ends
  // first and its objects' OnDestroy still finds the systems and the scheduler.
  SceneScheduler scheduler_;
  SceneRegistry registry_;
  ObjectStore objects_;
};

}  // namespace engine
