#pragma once
#include <nlohmann/json.hpp>

#include "content/LevelScene.h"

namespace testing_support {

/// The game's own tuning with every chaser of every level blind and standing on the left
/// sideline, out of the way of a route up the middle: every such route scores and collects no
/// ball. Shared by the play-throughs and the simulation benchmarks.
inline nlohmann::json ChasersOnTheSideline() {
  nlohmann::json tuning = nlohmann::json::parse(content::EmbeddedLevelJson());
  const float sideline = -tuning["field"]["width"].get<float>() / 2.0f;
  for (auto& roster : tuning["chase"]["levels"]) {
    for (auto& chaser : roster) {
      chaser["at"][0] = sideline;
      chaser["SightRange"] = 0.5;
      chaser["randomPlacementCubeSize"] = 0.0;
    }
  }
  return tuning;
}

}  // namespace testing_support
