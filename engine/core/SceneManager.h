#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

class Runtime;

/// Builds a scene's objects; called inside `Scene::Build`, so nothing wakes until it returns.
using SceneFactory = std::function<void(Scene& scene)>;

/// The build's list of scenes by index, and the one loaded now. Loads asked for during a frame
/// happen at its end; objects marked to survive reloads move into the new scene.
class SceneManager {
 public:
  explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}
  ~SceneManager();

  /// Adds (or replaces) the scene of `buildIndex`.
  void Register(int buildIndex, std::string name, SceneFactory factory);
  bool IsRegistered(int buildIndex) const { return scenes_.count(buildIndex) != 0; }

  /// Asks for the scene of `buildIndex` to be (re)loaded at the end of this frame. An index with
  /// no scene is logged and ignored. The last request of a frame wins.
  void LoadScene(int buildIndex);
  /// Loads at once (start-up and tests); false for an unknown index. A factory that throws is
  /// logged as an error and leaves an empty scene of that index (with the survivors), never a
  /// half-built one; the load then counts as failed (false, no load listeners).
  bool LoadSceneNow(int buildIndex);
  bool HasPendingLoad() const { return pending_.has_value(); }

  /// The loaded scene; a scene always exists (an empty one before the first load).
  Scene& Active();
  /// Counts loads since start-up, the first included.
  int LoadCount() const { return loadCount_; }
  /// Called after each load, with the new scene (already woken).
  void AddLoadListener(std::function<void(Scene&)> listener) { listeners_.push_back(std::move(listener)); }

  /// Frame end: deletes destroyed objects, then performs a pending load.
  void FinishFrame();
  /// Deletes the loaded scene now (shutdown).
  void Unload();

 private:
  struct Entry {
    std::string name;
    SceneFactory factory;
  };
  Runtime& runtime_;
  std::map<int, Entry> scenes_;
  std::unique_ptr<Scene> active_;
  std::optional<int> pending_;
  int loadCount_ = 0;
  std::vector<std::function<void(Scene&)>> listeners_;
};

}  // namespace engine
