/*
 * Answers a game object's activity, destruction and survival by walking its parent chain, and
 * passes changes that affect component life to the scene's ObjectStore. Each object stores only
 * its own flags, so an answer follows the current parents without any refresh.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->Parent()) {
    if (!t->gameObject().active_) return false;
  }
  return true;
}

bool GameObject::IsBeingDestroyed() const {
  for (const Transform* t = &transform_; t; t = t->Parent()) {
    if (t->gameObject().destroyRequested_) return true;
  }
  return false;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  scene_->Objects().RefreshSubtree(*this);
}

void GameObject::AddComponentImpl(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  ObjectStore& store = scene_->Objects();
  store.RegisterComponent(c);
  // During a build the component is only registered; closing the outermost build wakes it. Under
  // an inactive object it waits for the RefreshSubtree that activation runs.
  if (!store.IsBuilding() && ActiveInHierarchy() && !IsBeingDestroyed()) {
    // Set before Awake, so a refresh triggered from inside Awake cannot wake it twice.
    c.awoken_ = true;
    c.Awake();
    c.RefreshLive();
  }
}

int GameObject::SendMessage(std::string_view message) {
  int receivers = 0;
  // Receivers may add components; index so the walk stays valid.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (components_[i]->ReceiveMessage(message)) ++receivers;
  }
  return receivers;
}

// Kept on the root, since reloads test only roots.
void GameObject::SetSurvivesReload(bool survives) { transform_.Root().gameObject().survivesReload_ = survives; }

bool GameObject::SurvivesReload() const {
  const Transform* t = &transform_;
  while (t->Parent()) t = t->Parent();
  return t->gameObject().survivesReload_;
}

}  // namespace engine
