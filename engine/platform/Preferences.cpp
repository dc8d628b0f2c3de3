/*
 * Reaches the preference store of whichever runtime is current at the call; Use keeps only the
 * pointer.
 */
#include "engine/platform/Preferences.h"

#include "engine/platform/RuntimeParts.h"

namespace engine::Preferences {

PreferenceStore& Store() { return RuntimeParts::Current().Preferences(); }
void Use(PreferenceStore* store) { RuntimeParts::Current().UsePreferences(store); }

}  // namespace engine::Preferences
