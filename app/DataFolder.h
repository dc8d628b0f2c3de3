#pragma once
#include <filesystem>

namespace app {

/// The user's data folder for endzone (preferences and SDK logs): SDL's per-user folder, or
/// $XDG_DATA_HOME/endzone (~/.local/share/endzone) when SDL cannot name one. Empty when neither
/// can be found. The folder may not exist yet.
std::filesystem::path DefaultDataFolder();

}  // namespace app
