#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace app {

// Files named on the command line. A failure's message names the file and what was wrong.

/// Reads the regular file at `path` (as named: no search, no extension added) of at most
/// `maximumBytes`. Folders, devices, pipes and larger files are refused unread.
engine::Result<std::string> ReadUserFile(const std::filesystem::path& path, std::size_t maximumBytes);

/// Checks that a file can be created or replaced at `path`: its folder exists and the path is
/// not a folder itself. Nothing is written.
engine::Result<> CheckWritablePath(const std::filesystem::path& path);

/// Writes `bytes` to `path`, replacing it.
engine::Result<> WriteUserFile(const std::filesystem::path& path, const std::string& bytes);

/// Makes sure `folder` exists as a folder (created with its parents when missing).
engine::Result<> EnsureFolder(const std::filesystem::path& folder);

}  // namespace app
