#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Scene;
class Transform;

/// A reusable object recipe ("prefab"): a function that builds a fresh hierarchy under `parent`
/// and returns its root. `Scene::Instantiate` runs it and then wakes the new components, so the
/// builder can set authored fields before any Awake runs.
struct ObjectTemplate {
  std::string name;
  std::function<GameObject&(Scene& scene, Transform* parent)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
