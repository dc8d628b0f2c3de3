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
/// A missing file reads as empty, silently. A file that exists but cannot be read or trusted (a
/// read error, not a regular file, over kMaximumFileBytes, not one JSON object, a key twice)
/// reads as empty with one Log::Warning naming it, and is never written over: the store keeps
/// this run's changes in memory only, so the progress the file holds is there again once it can
/// be read. A JSON object with values that are not 32-bit integers keeps every integer, warns
/// once, and writes the other values back unchanged with every save (until the game sets that
/// key itself). Nothing here throws. POSIX only.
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
  /// Stores the value, then rewrites the file (unless it was unreadable); a failed write (or a
  /// store grown past kMaximumFileBytes) is one Log::Warning, the file keeps its last save and
  /// the value stays in memory for the rest of the run.
  void SetInt(std::string_view key, int value) override;
  /// Removes the key, then rewrites the file (warning on failure, as SetInt).
  void DeleteKey(std::string_view key) override;

  /// The file this store reads and writes.
  const std::filesystem::path& File() const { return file_; }
  /// False when the file existed but could not be read: this run writes nothing to it.
  bool SavesToFile() const { return !leftAlone_; }

 private:
  // Removes the temporaries that saves killed midway left in the file's folder.
  void ClearAbandonedTemporaries() const;
  void Load();
  // Warns that the file cannot be used and leaves it alone for the rest of the run.
  void LeaveAlone(std::string_view problem);
  void Save() const;

  std::filesystem::path file_;
  std::map<std::string, int, std::less<>> values_;
  // Values of the file that are not 32-bit integers, as JSON text, written back as they were.
  std::map<std::string, std::string, std::less<>> unreadValues_;
  bool leftAlone_ = false;
};

}  // namespace engine
