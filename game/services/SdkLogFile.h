#pragma once
#include <filesystem>
#include <string_view>

/// Appends `line` and a newline to the file `fileName` in `folder`, making the folder if it is
/// missing. False when the file could not be written (nothing is thrown).
bool AppendSdkLogLine(const std::filesystem::path& folder, std::string_view fileName, std::string_view line);
