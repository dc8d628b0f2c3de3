/*
 * Holds no store itself; both calls go to the runtime current at that moment.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/Runtime.h"

namespace engine::Preferences {

PreferenceStore& Store() { return Runtime::Current().Preferences(); }
void Use(PreferenceStore* store) { Runtime::Current().UsePreferences(store); }

}  // namespace engine::Preferences
