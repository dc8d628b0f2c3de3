/*
 * Keeps the values in a map whose transparent comparator finds a string_view without building a
 * string; only a new key is copied into one.
 */
#include "engine/platform/PreferenceStore.h"

namespace engine {

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int MemoryPreferenceStore::GetInt(std::string_view key, int fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() ? it->second : fallback;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    // Reached only for a new key: emplace would leave the value of an existing one unchanged.
    values_.emplace(std::string(key), value);
  }
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  // Erasing end() is undefined, so a missing key is skipped.
  if (it != values_.end()) values_.erase(it);
}

}  // namespace engine
