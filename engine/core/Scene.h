#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/DelayedCalls.h"

namespace engine {

class Runtime;

/// The hooks the frame driver calls on every started, live component each frame (or step).
enum class FrameHook : std::uint8_t { FixedUpdate, Update, LateUpdate };

/// One loaded scene: its objects in hierarchy order, its 32 named layers, its routines, delayed
/// calls and engine systems. Everything in it ends with it (objects that survive reloads move to
/// the next scene).
class Scene {
 public:
  static constexpr int kLayerCount = 32;

  Scene(Runtime& runtime, int buildIndex, std::string name);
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

  /// Makes an empty active object named `name` under `parent` (null: a root).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// Builds a template under `parent` and wakes its active components (parents first).
  GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
  /// As above, then places the root at a world pose.
  GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent, Vec3 worldPosition,
                          Quat worldRotation);
  /// Runs `build` with waking held back, then wakes everything it made: how scenes and templates
  /// are built, so authored fields are set before Awake.
  template <class F>
  void Build(F&& build) {
    BeginBuild();
    try {
      build();
    } catch (...) {
      --buildDepth_;  // what was built stays asleep; the caller decides what to do with it
      throw;
    }
    EndBuild();
  }

  /// Marks an object (and its children) or a component for deletion at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  /// Deletes what was marked for destruction; the frame driver calls this at the end of a frame.
  void FlushDestroyed();

  // Look-ups in hierarchy order. Without includeInactive only objects active in hierarchy count.
  /// The first object named `name`.
  GameObject* Find(std::string_view name, bool includeInactive = false) const;
  GameObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const;
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  /// Every object, parents before children, roots in order.
  std::vector<GameObject*> AllObjects(bool includeInactive = true) const;
  const std::vector<Transform*>& RootTransforms() const { return roots_; }
  std::vector<Transform*>& RootTransforms() { return roots_; }
  std::size_t ObjectCount() const { return objects_.size(); }

  /// The scene's instance of engine system `T`, made on first use with `T(Scene&)`.
  template <class T> T& GetSystem();
  /// The system if it was made, else null.
  template <class T> T* FindSystem() const;
  const std::vector<std::unique_ptr<SceneSystem>>& Systems() const { return systems_; }
  /// The systems that run in `stage`, in the order they were made.
  const std::vector<SceneSystem*>& SystemsIn(FrameStage stage) const {
    return stageSystems_[static_cast<std::size_t>(stage)];
  }

  /// The scene's single-instance service registered under `type` (a game service class), or null
  /// when none was registered or it has been deleted. A scene's services end with it.
  Component* FindService(std::type_index type) const;
  /// Registers `service` as the scene's instance of `type`, replacing whatever was there.
  void SetService(std::type_index type, Component* service);

  RoutineScheduler& Routines() { return routines_; }
  DelayedCalls& Delayed() { return delayed_; }

  /// Components in the order they were added; entries stay valid until the end of the frame.
  const std::vector<Component*>& ComponentsInOrder() const { return components_; }

  /// The components that may have work in `hook`, in the order they were added: those whose
  /// hook already ran as Component's own empty one are left out. Entries stay valid until the
  /// end of the frame; components added meanwhile join at the next call.
  const std::vector<Component*>& ComponentsWithHook(FrameHook hook);
  /// The components not started yet, in the order they were added. Components added while the
  /// caller walks it are appended, so index it rather than holding iterators.
  const std::vector<Component*>& ComponentsToStart();

  // Hierarchy plumbing used by Transform and GameObject.
  void RefreshSubtree(GameObject& object);
  void DetachFromParent(Transform& transform);
  void AttachToParent(Transform& transform);
  void RegisterComponent(Component& component);
  bool IsBuilding() const { return buildDepth_ > 0; }

  /// Moves a surviving root hierarchy from `from` into this scene.
  void AdoptSurvivor(Scene& from, GameObject& root);
  /// Destroys every object except surviving roots, calling OnDisable and OnDestroy.
  void DestroyAllButSurvivors();
  std::vector<GameObject*> SurvivingRoots() const;

 private:
  void BeginBuild();
  void EndBuild();
  void WakeSubtree(GameObject& object);
  void DeleteSubtrees(const std::vector<GameObject*>& roots);
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  void CollectInOrder(Transform& t, bool includeInactive, std::vector<GameObject*>& out) const;
  /// Components left components_: the lists derived from it are made afresh at their next use.
  void ComponentsRemoved();

  Runtime& runtime_;
  int buildIndex_;
  std::string name_;
  std::array<std::string, kLayerCount> layers_{};
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> components_;
  // Subsequences of components_, kept in its order (see ComponentsWithHook, ComponentsToStart).
  struct HookList {
    std::vector<Component*> members;
    std::size_t scanned = 0;  // components_[0, scanned) have been sorted in or out
    bool stale = false;       // something left components_: start again from the beginning
  };
  std::array<HookList, 3> hookLists_;
  std::vector<Component*> toStart_;
  bool toStartStale_ = false;
  std::vector<Ref<GameObject>> pendingObjects_;
  std::vector<Ref<Component>> pendingComponents_;
  int buildDepth_ = 0;
  std::vector<Ref<GameObject>> builtObjects_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<std::type_index> systemTypes_;
  std::array<std::vector<SceneSystem*>, kFrameStages.size()> stageSystems_;
  std::unordered_map<std::type_index, Ref<Component>> services_;
  RoutineScheduler routines_;
  DelayedCalls delayed_;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (GameObject* object : AllObjects(includeInactive)) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (GameObject* object : AllObjects(includeInactive)) {
    for (T* c : object->GetComponents<T>()) found.push_back(c);
  }
  return found;
}

template <class T>
T& Scene::GetSystem() {
  if (T* existing = FindSystem<T>()) return *existing;
  auto system = std::make_unique<T>(*this);
  T& ref = *system;
  const FrameStages stages = ref.Stages();
  for (FrameStage stage : kFrameStages) {
    if (stages.Contains(stage)) stageSystems_[static_cast<std::size_t>(stage)].push_back(&ref);
  }
  systems_.push_back(std::move(system));
  systemTypes_.emplace_back(typeid(T));
  return ref;
}

template <class T>
T* Scene::FindSystem() const {
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (systemTypes_[i] == std::type_index(typeid(T))) return static_cast<T*>(systems_[i].get());
  }
  return nullptr;
}

}  // namespace engine
