#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/LevelScene.h"
#include "content/Tuning.h"
#include "content/scene/LayerPlan.h"
#include "engine/core/Scene.h"

namespace testing_support {

/// The level's tuning file as the game ships it, for a test to change before it builds the
/// game's own rigs (content/scene/*Builder) from it: the fixture's runner or boss is then the
/// one the level wires, and a value the test depends on is written down where it is changed.
struct TestTuning {
  nlohmann::json json = nlohmann::json::parse(content::EmbeddedLevelJson());

  /// The node `key` of the file; valid while this tuning lives.
  content::Tuning Child(std::string_view key) const { return content::Tuning(json, "test tuning").Child(key); }
  /// Names the scene's layers as the level does ("PlayerChar", "AiChar", "Tiles", ...).
  void NameLayers(engine::Scene& scene) const { content::ApplyLayerNames(scene, content::Tuning(json, "test tuning")); }
  int Layer(std::string_view name) const { return json["layers"][std::string(name)].get<int>(); }
};

}  // namespace testing_support
