#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;

/// The hooks the frame driver calls on every started, live component each frame (or step).
enum class FrameHook : std::uint8_t { FixedUpdate, Update, LateUpdate };

/// The objects of one scene: it owns them, keeps their roots and their components in order,
/// wakes what is built, deletes what is destroyed at the end of the frame and hands surviving
/// hierarchies to the next scene. The hierarchy plumbing (attaching, detaching, waking a moved
/// subtree, registering a new component) is private to Transform and GameObject.
class ObjectStore {
 public:
  /// The store of `scene`, which its objects name as theirs; lives exactly as long as the scene.
  explicit ObjectStore(Scene& scene) : scene_(scene) {}
  /// Deletes every object left, calling OnDestroy on their woken components.
  ~ObjectStore();
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  /// Makes an empty active object named `name` under `parent` (null: a root).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// Builds a template under `parent` and wakes its active components (parents first); null for
  /// an empty template.
  GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
  /// As above, then places the root at a world pose (world units).
  GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent, Vec3 worldPosition,
                          Quat worldRotation);
  /// Runs `build` with waking held back, then wakes everything it made, so authored fields are
  /// set before Awake. Nests: only the outermost build wakes. If `build` throws, what it made
  /// stays asleep and the exception goes on.
  template <class F>
  void Build(F&& build) {
    ++buildDepth_;
    try {
      build();
    } catch (...) {
      --buildDepth_;
      throw;
    }
    EndBuild();
  }

  /// Marks an object (and its children) or a component for deletion at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  /// Deletes what was marked for destruction (OnDestroy may mark more; those go too).
  void FlushDestroyed();
  /// Deletes every object but the surviving roots and their children, calling OnDestroy.
  void DestroyAllButSurvivors();

  // Look-ups in hierarchy order. Without includeInactive only objects active in hierarchy count.
  /// The first object named `name`.
  GameObject* Find(std::string_view name, bool includeInactive = false) const;
  GameObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const;
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  /// Every object, parents before children, roots in order.
  std::vector<GameObject*> AllObjects(bool includeInactive = true) const;
  /// The roots marked to survive reloads, in root order.
  std::vector<GameObject*> SurvivingRoots() const;
  const std::vector<Transform*>& RootTransforms() const { return roots_; }
  std::size_t ObjectCount() const { return objects_.size(); }

  /// Components in the order they were added; entries stay valid until the end of the frame.
  const std::vector<Component*>& ComponentsInOrder() const { return components_; }
  /// The components that may have work in `hook`, in the order they were added: those whose
  /// hook already ran as Component's own empty one are left out. Entries stay valid until the
  /// end of the frame; components added meanwhile join at the next call.
  const std::vector<Component*>& ComponentsWithHook(FrameHook hook);
  /// The components not started yet, in the order they were added. Components added while the
  /// caller walks it are appended, so index it rather than holding iterators.
  const std::vector<Component*>& ComponentsToStart();

  /// Moves the surviving hierarchy under `root` from `from` into this store, as the last root.
  /// Its live components leave the old scene as if disabled and join this one as if enabled;
  /// between the two, `handOver` sees each moved component in order (to move what else it owns,
  /// such as routines), so they stay live throughout.
  void Adopt(ObjectStore& from, GameObject& root, const std::function<void(Component&)>& handOver);

 private:
  friend class GameObject;
  friend class Transform;

  // The hierarchy plumbing.
  /// Wakes, enables or disables the components under `object` after it moved or changed activity.
  void RefreshSubtree(GameObject& object);
  /// Takes `transform` out of its siblings (its parent's children, or the roots).
  void DetachFromParent(Transform& transform);
  /// Appends `transform` to its parent's children (or the roots).
  void AttachToParent(Transform& transform);
  /// The siblings list `transform` belongs in.
  std::vector<Transform*>& SiblingsOf(const Transform& transform);
  void RegisterComponent(Component& component);
  bool IsBuilding() const { return buildDepth_ > 0; }

  void EndBuild();
  void DeleteSubtrees(const std::vector<GameObject*>& roots);
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  void CollectInOrder(Transform& t, bool includeInactive, std::vector<GameObject*>& out) const;
  /// Components left components_: the lists derived from it are made afresh at their next use.
  void ComponentsRemoved();

  Scene& scene_;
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
};

template <class T>
T* ObjectStore::FindObjectOfType(bool includeInactive) const {
  for (GameObject* object : AllObjects(includeInactive)) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> ObjectStore::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (GameObject* object : AllObjects(includeInactive)) {
    for (T* c : object->GetComponents<T>()) found.push_back(c);
  }
  return found;
}

}  // namespace engine
