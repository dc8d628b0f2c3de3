#pragma once
#include "engine/platform/PreferenceStore.h"

namespace engine {

/// The current runtime's preference store, for code that has no runtime at hand. Until the app
/// plugs in its file store it is the runtime's own memory store, so tests and headless runs never
/// touch the disk by accident. Calling these with no runtime alive aborts.
namespace Preferences {

/// The store in use; valid until the next Use() call or the runtime's end.
PreferenceStore& Store();
/// Makes `store` the one in use; the caller keeps it alive until it is replaced or the runtime
/// ends. nullptr goes back to the runtime's memory store (which keeps what was written to it).
void Use(PreferenceStore* store);

}  // namespace Preferences
}  // namespace engine
