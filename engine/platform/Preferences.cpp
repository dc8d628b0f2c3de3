#include "engine/platform/Preferences.h"

namespace engine {
namespace {

MemoryPreferenceStore& BuiltInStore() {
  static MemoryPreferenceStore store;
  return store;
}

PreferenceStore*& CurrentStore() {
  static PreferenceStore* current = nullptr;
  return current;
}

}  // namespace

namespace Preferences {

PreferenceStore& Store() {
  PreferenceStore* current = CurrentStore();
  return current != nullptr ? *current : BuiltInStore();
}

void Use(PreferenceStore* store) { CurrentStore() = store; }

}  // namespace Preferences
}  // namespace engine
