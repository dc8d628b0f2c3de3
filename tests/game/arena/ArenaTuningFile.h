#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelScene.h"

namespace arena_tests {

/// The arena's tuning as the game reads it: the compiled-in level file once it holds the
/// arena's keys, otherwise the arena's own file in the source tree. A fresh copy each call, so a
/// test may change it.
inline nlohmann::json ArenaTuningJson() {
  nlohmann::json level = nlohmann::json::parse(content::EmbeddedLevelJson(), nullptr, false);
  if (level.is_object() && level.contains("field") && level.contains("tiles") && level.contains("sounds")) return level;
  std::ifstream file(std::string(ENDZONE_SOURCE_DIR) + "/content/arena.level.json");
  std::stringstream text;
  text << file.rdbuf();
  nlohmann::json arena = nlohmann::json::parse(text.str(), nullptr, false);
  EXPECT_TRUE(arena.is_object()) << "content/arena.level.json is missing or not JSON";
  return arena;
}

inline constexpr const char* kTuningFileName = "content/level.json";

}  // namespace arena_tests
