#pragma once
#include <cstdint>

#include "game/core/Singleton.h"

/// The one persisted value of the game: the number of the level to play next (1 to 3).
class SaveData final : public VarnelUtility::Singleton<SaveData> {
 public:
  /// The saved level, 1 to 3. A first start stores 1. A stored value outside 1..3 (a hand-edited
  /// or damaged file) would leave the level without a layout, so it reads as 1 and 1 is stored.
  std::int32_t GetCurrentLevel();
  /// Saves the level after `currentLevelFinished`: 1 → 2, 2 → 3, 3 → 1.
  void SaveCurrentData(std::int32_t currentLevelFinished);

 private:
  static constexpr const char* LEVEL_NUMBER = "LevelNumber";
};
