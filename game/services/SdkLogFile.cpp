/*
 * Opens the file anew for each line and reports failure through the return value.
 */
#include "game/services/SdkLogFile.h"

#include <fstream>
#include <system_error>

bool AppendSdkLogLine(const std::filesystem::path& folder, std::string_view fileName, std::string_view line) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  std::ofstream file(folder / std::filesystem::path(fileName), std::ios::app);
  file << line << '\n';
  // Pushes the buffered line out now, so a failed write shows in the stream state tested next.
  file.flush();
  return static_cast<bool>(file);
}
