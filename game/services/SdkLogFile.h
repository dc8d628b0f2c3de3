#pragma once
#include <filesystem>
#include <string_view>

#include "engine/core/Result.h"

/// Appends `line` and a newline to the file `fileName` in `folder`, making the folder if it is
/// missing. The file is opened as the preference store opens its own: never through a symbolic
/// link, never waiting (a FIFO put in its place is refused at once, not waited on), and only when
/// it is a regular file. On failure the error says why, without the path (the caller names it);
/// nothing is thrown.
engine::Result<> AppendSdkLogLine(const std::filesystem::path& folder, std::string_view fileName, std::string_view line);
