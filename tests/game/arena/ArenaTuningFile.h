#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelScene.h"

namespace arena_tests {

/// The arena's tuning as the game reads it: the compiled-in level file. A fresh copy each call,
/// so a test may change it.
inline nlohmann::json ArenaTuningJson() {
  nlohmann::json level = nlohmann::json::parse(content::EmbeddedLevelJson(), nullptr, false);
  EXPECT_TRUE(level.is_object()) << "the compiled-in content/level.json is not JSON";
  return level;
}

inline constexpr const char* kTuningFileName = "content/level.json";

}  // namespace arena_tests
