#include "engine/core/SceneManager.h"

#include "engine/platform/Log.h"

namespace engine {

SceneManager::~SceneManager() { Unload(); }

void SceneManager::Register(int buildIndex, std::string name, SceneFactory factory) {
  scenes_[buildIndex] = Entry{std::move(name), std::move(factory)};
}

void SceneManager::LoadScene(int buildIndex) {
  if (!IsRegistered(buildIndex)) {
    Log::Error("no scene has build index " + std::to_string(buildIndex));
    return;
  }
  pending_ = buildIndex;
}

bool SceneManager::LoadSceneNow(int buildIndex) {
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end()) {
    Log::Error("no scene has build index " + std::to_string(buildIndex));
    return false;
  }
  pending_.reset();
  std::unique_ptr<Scene> old = std::move(active_);
  if (old) {
    old->FlushDestroyed();
    old->DestroyAllButSurvivors();
  }
  active_ = std::make_unique<Scene>(runtime_, buildIndex, it->second.name);
  Scene& scene = *active_;
  scene.Build([&] {
    if (old) {
      for (GameObject* survivor : old->SurvivingRoots()) scene.AdoptSurvivor(*old, *survivor);
    }
    it->second.factory(scene);
  });
  old.reset();
  ++loadCount_;
  for (auto& listener : listeners_) listener(scene);
  return true;
}

Scene& SceneManager::Active() {
  if (!active_) active_ = std::make_unique<Scene>(runtime_, -1, "Empty");
  return *active_;
}

void SceneManager::FinishFrame() {
  if (active_) active_->FlushDestroyed();
  if (pending_) LoadSceneNow(*pending_);
}

void SceneManager::Unload() {
  pending_.reset();
  active_.reset();
}

}  // namespace engine
