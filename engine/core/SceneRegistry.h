#pragma once
#include <array>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Component;
class Scene;

/// The engine systems of one scene (one instance per type, made on first use) and its game
/// services (one component registered per type). Systems end with the registry, newest first;
/// a service is only referred to, so it reads as absent once its component is deleted.
class SceneRegistry {
 public:
  /// The registry of `scene`, which new systems are made for; lives as long as the scene.
  explicit SceneRegistry(Scene& scene) : scene_(scene) {}
  /// Destroys the systems, newest first.
  ~SceneRegistry();
  SceneRegistry(const SceneRegistry&) = delete;
  SceneRegistry& operator=(const SceneRegistry&) = delete;

  /// The scene's instance of engine system `T`, made on first use with `T(Scene&)`.
  template <class T> T& GetSystem();
  /// The system if it was made, else null.
  template <class T> T* FindSystem() const;
  /// Every system, in the order they were made.
  const std::vector<std::unique_ptr<SceneSystem>>& Systems() const { return systems_; }
  /// The systems that run in `stage`, in the order they were made. A system made while the
  /// caller walks it is appended, so index it rather than holding iterators.
  const std::vector<SceneSystem*>& SystemsIn(FrameStage stage) const {
    return stageSystems_[static_cast<std::size_t>(stage)];
  }

  /// The single-instance service registered under `type` (a game service class), or null when
  /// none was registered or it has been deleted.
  Component* FindService(std::type_index type) const;
  /// Registers `service` as the instance of `type`, replacing whatever was there.
  void SetService(std::type_index type, Component* service);
  /// Registers here every service of `from` that is `component` (which moves to this scene, as
  /// a survivor of a reload does), so a surviving service stays the registered one.
  void TakeServicesOf(const SceneRegistry& from, Component& component);

 private:
  void Add(std::unique_ptr<SceneSystem> system, std::type_index type);
  SceneSystem* Find(std::type_index type) const;

  Scene& scene_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<std::type_index> systemTypes_;
  std::array<std::vector<SceneSystem*>, kFrameStages.size()> stageSystems_;
  std::unordered_map<std::type_index, Ref<Component>> services_;
};

template <class T>
T& SceneRegistry::GetSystem() {
  if (T* existing = FindSystem<T>()) return *existing;
  auto system = std::make_unique<T>(scene_);
  T& made = *system;
  Add(std::move(system), typeid(T));
  return made;
}

template <class T>
T* SceneRegistry::FindSystem() const {
  return static_cast<T*>(Find(typeid(T)));
}

}  // namespace engine
