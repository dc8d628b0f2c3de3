#pragma once
#include <filesystem>

#include "app/AppOptions.h"
#include "engine/core/Result.h"

namespace app {

/// Refuses a run whose outputs (--record, --screenshot) name a file the run reads or writes
/// otherwise: the preference file and the SDK logs in `dataFolder`, the --script or --content
/// file, or each other. Recording over preferences.json would lose the saved level. Compared as
/// the files they lead to (links and other spellings of a path included), not as text. The
/// error is one line naming both flags; nothing is written.
engine::Result<> CheckOutputsAreNotInputs(const AppOptions& options, const std::filesystem::path& dataFolder);

}  // namespace app
