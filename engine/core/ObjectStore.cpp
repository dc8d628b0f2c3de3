/*
 * Owns a scene's objects and carries them through creation, waking, deferred deletion and the move
 * to another scene. Ownership sits in objects_, the hierarchy in roots_ and each transform's
 * children_, and a flat component list in components_; a structural change has to keep them in
 * step. Destroy only queues, and FlushDestroyed later hands the queued objects to DeleteSubtrees,
 * which runs the hooks before freeing memory. The lists the frame driver walks are caches over
 * components_, extended as components arrive and rebuilt after a removal.
 */
#include "engine/core/ObjectStore.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Scene.h"

namespace engine {

ObjectStore::~ObjectStore() {
  // Newest roots first; OnDestroy may make or destroy more, so go on until nothing is left.
  while (!roots_.empty()) {
    std::vector<GameObject*> all;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) all.push_back(&(*it)->gameObject());
    DeleteSubtrees(all);
  }
  FlushDestroyed();
}

GameObject* ObjectStore::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(scene_, std::move(name)));
  GameObject* object = objects_.back().get();
  // Must precede AttachToParent, which picks the sibling list from parent_.
  object->transform_.parent_ = parent;
  AttachToParent(object->transform_);
  if (parent) RefreshSubtree(*object);
  return object;
}

GameObject* ObjectStore::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
  if (!objectTemplate) return nullptr;
  GameObject* root = nullptr;
  Build([&] { root = &objectTemplate.build(scene_, parent); });
  return root;
}

GameObject* ObjectStore::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent, Vec3 worldPosition,
                                     Quat worldRotation) {
  if (!objectTemplate) return nullptr;
  GameObject* root = nullptr;
  // The pose is set inside the build, so Awake already sees the final position and rotation.
  Build([&] {
    root = &objectTemplate.build(scene_, parent);
    root->transform().SetPosition(worldPosition);
    root->transform().SetRotation(worldRotation);
  });
  return root;
}

void ObjectStore::EndBuild() {
  // Builds nest: at depth 2 the inner end leaves 1 and returns, and only the outer end reaches 0
  // and wakes anything.
  if (--buildDepth_ > 0) return;
  // Wake in hierarchy order, parents first; components woken earlier are only refreshed.
  std::vector<Transform*> roots = roots_;
  // Walks the copy because an Awake may create or reparent roots, which changes roots_.
  for (Transform* root : roots) RefreshSubtree(root->gameObject());
}

void ObjectStore::RefreshSubtree(GameObject& object) {
  const bool active = object.ActiveInHierarchy();
  const bool doomed = object.IsBeingDestroyed();
  // Indexed because Awake may add components and reallocate the vector; the components themselves
  // are heap-allocated, so c stays valid.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (active && !c.awoken_ && !IsBuilding() && !doomed && !c.destroying_) {
      c.awoken_ = true;
      c.Awake();
    }
    c.RefreshLive();
  }
  // Awake and OnEnable may reparent children; walk a copy.
  std::vector<Transform*> children = object.transform_.children_;
  for (Transform* child : children) {
    // A child that a hook has moved to another parent is no longer part of this subtree.
    if (child->parent_ == &object.transform_) RefreshSubtree(child->gameObject());
  }
}

// Only marks and queues. The flag makes IsBeingDestroyed true for the whole subtree at once and
// turns repeated calls into no-ops, while the memory stays valid until the flush.
void ObjectStore::Destroy(GameObject* object) {
  if (!object || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  pendingObjects_.emplace_back(object);
}

void ObjectStore::Destroy(Component* component) {
  if (!component) return;
  // There is no request flag here, so a component can be queued twice; the flush finds the second
  // reference empty.
  pendingComponents_.emplace_back(component);
}

void ObjectStore::FlushDestroyed() {
  // OnDestroy may destroy more; go on until nothing is left.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // Takes the batch out first, so a Destroy called from OnDestroy lands in the emptied queues
    // and is handled by the next pass instead of changing the vectors being walked.
    std::vector<Ref<Component>> components = std::move(pendingComponents_);
    std::vector<Ref<GameObject>> objects = std::move(pendingObjects_);
    pendingComponents_.clear();
    pendingObjects_.clear();
    for (const Ref<Component>& ref : components) {
      Component* c = ref.Get();
      if (!c || c->destroying_) continue;
      c->destroying_ = true;
      // With destroying_ set the component stops being live, so OnDisable comes before OnDestroy,
      // while its owner and siblings still exist.
      c->RefreshLive();
      if (c->awoken_) c->OnDestroy();
      GameObject& owner = *c->owner_;
      // The raw pointer leaves components_ and the caches are marked stale before the owner's
      // unique_ptr frees the component.
      std::erase(components_, c);
      ComponentsRemoved();
      std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    std::vector<GameObject*> doomed;
    for (const Ref<GameObject>& ref : objects) {
      if (GameObject* object = ref.Get()) doomed.push_back(object);
    }
    DeleteSubtrees(doomed);
  }
}

void ObjectStore::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  out.push_back(&root);
  for (Transform* child : root.transform_.children_) CollectSubtree(child->gameObject(), out);
}

// Tolerates overlapping roots: if a parent and its child are both queued, the child's subtree is
// collected twice, but destroying_ and awoken_ limit each hook to one call and the set below
// removes the duplicates.
void ObjectStore::DeleteSubtrees(const std::vector<GameObject*>& roots) {
  // Root by root, each subtree's components stop being live, then hear OnDestroy; the objects go
  // together at the end, in one pass over the store's lists (a reload deletes thousands of roots).
  std::vector<GameObject*> doomed;
  std::vector<GameObject*> subtree;
  for (GameObject* root : roots) {
    subtree.clear();
    CollectSubtree(*root, subtree);
    for (GameObject* object : subtree) {
      for (auto& c : object->components_) {
        if (c->destroying_) continue;
        c->destroying_ = true;
        c->RefreshLive();
      }
    }
    for (GameObject* object : subtree) {
      // Indexed because OnDestroy may add components to this object.
      for (std::size_t i = 0; i < object->components_.size(); ++i) {
        Component& c = *object->components_[i];
        if (c.awoken_) {
          c.awoken_ = false;  // OnDestroy once, even if this subtree is reached twice
          c.OnDestroy();
        }
      }
    }
    doomed.insert(doomed.end(), subtree.begin(), subtree.end());
  }
  const std::unordered_set<const GameObject*> doomedSet(doomed.begin(), doomed.end());
  for (GameObject* root : roots) {
    Transform* parent = root->transform_.parent_;
    // Only a surviving parent needs its child list corrected; a doomed parent goes away together
    // with its list.
    if (parent && !doomedSet.count(&parent->gameObject())) DetachFromParent(root->transform_);
  }
  std::erase_if(roots_, [&](const Transform* t) { return doomedSet.count(&t->gameObject()) != 0; });
  if (std::erase_if(components_, [&](const Component* c) { return doomedSet.count(c->owner_) != 0; }) > 0) {
    ComponentsRemoved();
  }
  // Frees the objects last, because the erasures above still read owner_ and gameObject() through
  // them.
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) { return doomedSet.count(p.get()) != 0; });
}

// Roots count as siblings of each other. The list is chosen by the current parent_, so a move must
// detach before changing parent_ and attach after.
std::vector<Transform*>& ObjectStore::SiblingsOf(const Transform& transform) {
  return transform.parent_ ? transform.parent_->children_ : roots_;
}

void ObjectStore::DetachFromParent(Transform& transform) { std::erase(SiblingsOf(transform), &transform); }

void ObjectStore::AttachToParent(Transform& transform) { SiblingsOf(transform).push_back(&transform); }

void ObjectStore::RegisterComponent(Component& component) {
  components_.push_back(&component);
  // A stale list is rebuilt from components_ anyway. Hook lists need no entry here, since their
  // scan picks up the new tail.
  if (!toStartStale_) toStart_.push_back(&component);
}

// The cached lists may now hold dangling pointers, and the scan positions no longer match
// components_, so both are rebuilt at the next query rather than edited.
void ObjectStore::ComponentsRemoved() {
  for (HookList& list : hookLists_) list.stale = true;
  toStartStale_ = true;
}

namespace {

// Uses literals because the kEmpty constants are private to Component and this free function is
// not a friend; the static_assert in ComponentsWithHook keeps the two in agreement.
std::uint8_t EmptyBit(FrameHook hook) {
  switch (hook) {
    case FrameHook::FixedUpdate: return 2;
    case FrameHook::Update: return 1;
    case FrameHook::LateUpdate: return 4;
  }
  return 0;
}

}  // namespace

// Every component is listed at first, as its bits start at 0. Running the empty base hook sets the
// bit, and the next query drops the component.
const std::vector<Component*>& ObjectStore::ComponentsWithHook(FrameHook hook) {
  static_assert(Component::kEmptyUpdate == 1 && Component::kEmptyFixedUpdate == 2 && Component::kEmptyLateUpdate == 4);
  HookList& list = hookLists_[static_cast<std::size_t>(hook)];
  const std::uint8_t empty = EmptyBit(hook);
  // Clearing comes before the erase below, which dereferences the members and would otherwise
  // touch deleted components.
  if (list.stale) {
    list.members.clear();
    list.scanned = 0;
    list.stale = false;
  }
  std::erase_if(list.members, [empty](const Component* c) { return (c->emptyHooks_ & empty) != 0; });
  // Looks only at components added since the last query: with 10 scanned and 12 registered, it
  // checks indices 10 and 11.
  for (; list.scanned < components_.size(); ++list.scanned) {
    Component* c = components_[list.scanned];
    if ((c->emptyHooks_ & empty) == 0) list.members.push_back(c);
  }
  return list.members;
}

// Returns the list itself, not a copy, so components registered while the driver walks it are
// appended and start in the same walk. Those not yet live stay listed until they have started.
const std::vector<Component*>& ObjectStore::ComponentsToStart() {
  if (toStartStale_) {
    toStart_.clear();
    for (Component* c : components_) {
      if (!c->started_) toStart_.push_back(c);
    }
    toStartStale_ = false;
  } else {
    std::erase_if(toStart_, [](const Component* c) { return c->started_; });
  }
  return toStart_;
}

void ObjectStore::CollectInOrder(Transform& t, bool includeInactive, std::vector<GameObject*>& out) const {
  GameObject& object = t.gameObject();
  // Testing the object's own flag is enough: the walk comes down from a root and stops at the
  // first inactive object, so the ancestors are known to be active.
  if (!includeInactive && !object.ActiveSelf()) return;
  out.push_back(&object);
  for (Transform* child : t.children_) CollectInOrder(*child, includeInactive, out);
}

std::vector<GameObject*> ObjectStore::AllObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (Transform* root : roots_) CollectInOrder(*root, includeInactive, out);
  return out;
}

// Builds the full object list on each call. With duplicate names, the first in depth-first
// hierarchy order wins.
GameObject* ObjectStore::Find(std::string_view name, bool includeInactive) const {
  for (GameObject* object : AllObjects(includeInactive)) {
    if (object->name == name) return object;
  }
  return nullptr;
}

GameObject* ObjectStore::FindWithTag(std::string_view tag, bool includeInactive) const {
  for (GameObject* object : AllObjects(includeInactive)) {
    if (object->tag == tag) return object;
  }
  return nullptr;
}

std::vector<GameObject*> ObjectStore::FindAllWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<GameObject*> found;
  for (GameObject* object : AllObjects(includeInactive)) {
    if (object->tag == tag) found.push_back(object);
  }
  return found;
}

std::vector<GameObject*> ObjectStore::SurvivingRoots() const {
  std::vector<GameObject*> found;
  for (Transform* root : roots_) {
    if (root->gameObject().survivesReload_) found.push_back(&root->gameObject());
  }
  return found;
}

// Deletes at once instead of at the end of the frame; the flush then handles whatever was already
// queued or was queued by the OnDestroy calls.
void ObjectStore::DestroyAllButSurvivors() {
  std::vector<GameObject*> doomed;
  for (Transform* root : roots_) {
    if (!root->gameObject().survivesReload_) doomed.push_back(&root->gameObject());
  }
  DeleteSubtrees(doomed);
  FlushDestroyed();
}

// Expects root to be a root of the other store, since only the root lists are changed and parent_
// is left alone.
void ObjectStore::Adopt(ObjectStore& from, GameObject& root, const std::function<void(Component&)>& handOver) {
  std::vector<GameObject*> moving;
  from.CollectSubtree(root, moving);
  // Live components leave the old scene's systems (renderers, audio, physics) as if disabled and
  // join the new scene's as if enabled; they stay live throughout, so what they own elsewhere
  // (routines, delayed calls) moves with them instead of stopping.
  std::vector<Component*> live;
  for (Component* c : from.components_) {
    if (c->live_ && std::find(moving.begin(), moving.end(), c->owner_) != moving.end()) live.push_back(c);
  }
  // Calls the hook directly and leaves live_ set, while scene() still returns the old scene.
  for (Component* c : live) c->OnDisable();
  std::unordered_set<const GameObject*> movingSet(moving.begin(), moving.end());
  std::erase(from.roots_, &root.transform_);
  roots_.push_back(&root.transform_);
  for (auto& p : from.objects_) {
    if (p && movingSet.count(p.get())) {
      p->scene_ = &scene_;
      objects_.push_back(std::move(p));
    }
  }
  // Moving ownership out left null entries behind.
  std::erase_if(from.objects_, [](const std::unique_ptr<GameObject>& p) { return !p; });
  for (Component* c : from.components_) {
    if (!movingSet.count(c->owner_)) continue;
    components_.push_back(c);
    // A component that has already started does not start again in the new scene.
    if (!c->started_ && !toStartStale_) toStart_.push_back(c);
    handOver(*c);
  }
  std::erase_if(from.components_, [&](const Component* c) { return movingSet.count(c->owner_) != 0; });
  // Stops the old scene's cached lists from driving components that now belong here.
  from.ComponentsRemoved();
  // Runs last, when scene(), the lists and the handed-over state all point at the new scene.
  for (Component* c : live) c->OnEnable();
}

}  // namespace engine
