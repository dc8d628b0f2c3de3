/*
 * Keeps a scene's systems in an owning list with their type keys at the same indexes, plus raw
 * pointers per frame stage, which Add fills in one go so that the three stay in step. Services sit
 * in a separate map of references.
 */
#include "engine/core/SceneRegistry.h"

#include "engine/core/Component.h"

namespace engine {

SceneRegistry::~SceneRegistry() {
  // These lists point into systems_, so they are emptied before the systems are destroyed.
  for (auto& list : stageSystems_) list.clear();
  while (!systems_.empty()) {
    systems_.pop_back();
    systemTypes_.pop_back();
  }
}

void SceneRegistry::Add(std::unique_ptr<SceneSystem> system, std::type_index type) {
  SceneSystem& made = *system;
  const FrameStages stages = made.Stages();
  for (FrameStage stage : kFrameStages) {
    if (stages.Contains(stage)) stageSystems_[static_cast<std::size_t>(stage)].push_back(&made);
  }
  systems_.push_back(std::move(system));
  systemTypes_.push_back(type);
}

SceneSystem* SceneRegistry::Find(std::type_index type) const {
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (systemTypes_[i] == type) return systems_[i].get();
  }
  return nullptr;
}

Component* SceneRegistry::FindService(std::type_index type) const {
  auto it = services_.find(type);
  return it == services_.end() ? nullptr : it->second.Get();
}

void SceneRegistry::SetService(std::type_index type, Component* service) { services_[type] = service; }

void SceneRegistry::TakeServicesOf(const SceneRegistry& from, Component& component) {
  // `from` keeps its entries, and a component registered under several types is taken under each.
  for (const auto& [type, service] : from.services_) {
    if (service.Get() == &component) services_[type] = &component;
  }
}

}  // namespace engine
