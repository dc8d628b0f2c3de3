#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>

namespace app {

/// Why a file named on the command line could not be used: one line for stderr.
struct FileError {
  std::string message;
};

/// Reads the regular file at `path` (as named: no search, no extension added) of at most
/// `maximumBytes`. Folders, devices, pipes and larger files are refused unread.
std::variant<std::string, FileError> ReadUserFile(const std::filesystem::path& path, std::size_t maximumBytes);

/// Checks that a file can be created or replaced at `path`: its folder exists and the path is
/// not a folder itself. Nothing is written.
std::variant<std::monostate, FileError> CheckWritablePath(const std::filesystem::path& path);

/// Writes `bytes` to `path`, replacing it.
std::variant<std::monostate, FileError> WriteUserFile(const std::filesystem::path& path, const std::string& bytes);

/// Makes sure `folder` exists as a folder (created with its parents when missing).
std::variant<std::monostate, FileError> EnsureFolder(const std::filesystem::path& folder);

}  // namespace app
