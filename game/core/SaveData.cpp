/*
 * Reads and writes one integer in the preference store; a read can also write, since a missing or
 * out-of-range value is replaced by 1 at once.
 */
#include "game/core/SaveData.h"

#include "engine/platform/Preferences.h"

std::int32_t SaveData::GetCurrentLevel() {
  engine::PreferenceStore& store = engine::Preferences::Store();
  if (store.HasKey(LEVEL_NUMBER)) {
    const int level = store.GetInt(LEVEL_NUMBER);
    if (level >= 1 && level <= 3) return level;
  }
  store.SetInt(LEVEL_NUMBER, 1);
  return 1;
}

void SaveData::SaveCurrentData(std::int32_t currentLevelFinished) {
  engine::Preferences::Store().SetInt(LEVEL_NUMBER, currentLevelFinished == 3 ? 1 : currentLevelFinished + 1);
}
