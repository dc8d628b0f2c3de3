#pragma once
#include "engine/platform/PreferenceStore.h"

namespace engine {

/// The preference store the game reads and writes. Until the app plugs in its file store it is a
/// built-in memory store, so tests and headless runs never touch the disk by accident.
namespace Preferences {

/// The store in use; valid until the next Use() call.
PreferenceStore& Store();
/// Makes `store` the one in use; the caller keeps it alive until it is replaced. nullptr goes
/// back to the built-in memory store (which keeps what was written to it).
void Use(PreferenceStore* store);

}  // namespace Preferences
}  // namespace engine
