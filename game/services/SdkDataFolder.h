#pragma once
#include <filesystem>

/// The run's data folder, where the SDK stand-ins keep their logs. The app sets it once per run
/// (`runtime.Service<SdkDataFolder>().path`) to the folder of the preferences; empty: the
/// stand-ins write nothing.
struct SdkDataFolder {
  std::filesystem::path path;
};
