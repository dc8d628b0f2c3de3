#pragma once
// The baking tools' one way to write their output: whole or not at all, so a failed bake never
// leaves a half-written source that a later build would take as done.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace tools {

/// Writes `body`'s output to `output` through a file beside it, renamed into place when all of
/// it was written. False when it could not be written.
inline bool WriteGeneratedSource(const std::filesystem::path& output, const std::function<void(std::FILE*)>& body) {
  const std::filesystem::path partial = output.string() + ".partial";
  std::FILE* out = std::fopen(partial.c_str(), "w");
  if (!out) return false;
  body(out);
  const bool written = std::ferror(out) == 0;
  if (std::fclose(out) != 0 || !written) return false;
  std::error_code error;
  std::filesystem::rename(partial, output, error);
  return !error;
}

}  // namespace tools
