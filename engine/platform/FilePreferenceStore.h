#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/PreferenceStore.h"

namespace engine {

/// Preferences kept in one small JSON file (`preferences.json` in the user's data folder): an
/// object of 32-bit integers, keys sorted. The file is read once, at construction, and rewritten
/// whole, atomically, on every change, so a crash or power loss leaves either the old or the new
/// file, never half of one.
///
/// The file is all or nothing: if it is missing it reads as empty silently; if it is anything but
/// a regular file of at most kMaximumFileBytes holding a JSON object whose every value is an
/// integer in the 32-bit range, it reads as empty with one Log::Warning naming it (one bad value
/// means the file was not written by us, so none of it is trusted). Nothing here throws. POSIX only.
///
/// Each save writes a temporary file of its own next to the file, so instances saving at once
/// never spoil each other's saves (the last rename wins, whole), and a store clears at
/// construction the temporaries that killed saves left behind.
class FilePreferenceStore final : public PreferenceStore {
 public:
  /// Larger files are rejected unread: our own file stays far below this.
  static constexpr std::size_t kMaximumFileBytes = 16 * 1024;

  /// Reads `file` now; the folder need not exist until the first change.
  explicit FilePreferenceStore(std::filesystem::path file);

  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int fallback = 0) const override;
  /// Stores the value, then rewrites the file; a failed write (or a store grown past
  /// kMaximumFileBytes) is one Log::Warning, the file keeps its last save and the value stays in
  /// memory for the rest of the run.
  void SetInt(std::string_view key, int value) override;
  /// Removes the key, then rewrites the file (warning on failure, as SetInt).
  void DeleteKey(std::string_view key) override;

  /// The file this store reads and writes.
  const std::filesystem::path& File() const { return file_; }

 private:
  // Removes the temporaries that saves killed midway left in the file's folder.
  void ClearAbandonedTemporaries() const;
  void Load();
  void Save() const;

  std::filesystem::path file_;
  std::map<std::string, int, std::less<>> values_;
};

}  // namespace engine
