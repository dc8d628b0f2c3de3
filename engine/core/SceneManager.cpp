/*
 * Keeps the table of registered scenes and swaps the active one. LoadScene only records a request;
 * FinishFrame deletes what was destroyed during the frame, then carries the request out through
 * LoadSceneNow. Survivors move from the old scene into the new one inside its Build, and listeners
 * hear only of builds that succeeded.
 */
#include "engine/core/SceneManager.h"

#include <exception>

#include "engine/core/Runtime.h"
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
  const Runtime::CurrentScope current = runtime_.MakeCurrent();  // the scene's hooks may ask for it
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end()) {
    Log::Error("no scene has build index " + std::to_string(buildIndex));
    return false;
  }
  // Cleared before the old scene's hooks and the new build run, so a LoadScene call made by them
  // stays pending for a later FinishFrame.
  pending_.reset();
  std::unique_ptr<Scene> old = std::move(active_);
  if (old) {
    // Objects already marked go first, so a surviving root destroyed this frame is not carried
    // over.
    old->Objects().FlushDestroyed();
    old->Objects().DestroyAllButSurvivors();
  }
  active_ = std::make_unique<Scene>(runtime_, buildIndex, it->second.name);
  try {
    active_->Build([&] {
      if (old) active_->AdoptSurvivorsOf(*old);
      it->second.factory(*active_);
    });
  } catch (const std::exception& error) {
    // Nothing half-built stays: the survivors move on into an empty scene of the same index.
    Log::Error("scene \"" + it->second.name + "\" failed to build: " + error.what());
    // The survivors had moved into this scene before its factory threw, so they are adopted from
    // here, not from old.
    std::unique_ptr<Scene> failed = std::move(active_);
    active_ = std::make_unique<Scene>(runtime_, buildIndex, it->second.name);
    active_->Build([&] { active_->AdoptSurvivorsOf(*failed); });
    failed.reset();
    return false;
  }
  old.reset();
  ++loadCount_;
  for (auto& listener : listeners_) listener(*active_);
  return true;
}

Scene& SceneManager::Active() {
  if (!active_) active_ = std::make_unique<Scene>(runtime_, -1, "Empty");
  return *active_;
}

void SceneManager::FinishFrame() {
  if (active_) active_->Objects().FlushDestroyed();
  if (pending_) LoadSceneNow(*pending_);
}

void SceneManager::Unload() {
  pending_.reset();
  active_.reset();
}

}  // namespace engine
