#include "engine/platform/FilePreferenceStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/MessageText.h"
#include "engine/platform/ShallowJson.h"

namespace engine {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

void Warn(const std::filesystem::path& file, std::string_view problem) {
  std::string message = "preferences file ";
  message += EscapeForMessage(file.string());
  message += ": ";
  message += problem;
  Log::Warning(message);
}

// Closes on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Returns close()'s own result: on some file systems a failed write only shows up here.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Each save writes its own temporary, "<file>.tmp-" and six letters or digits (mkstemp's), in the
// file's folder: instances saving at once never share one, and a temporary of ours that a killed
// save left is known by its name. The writer holds an flock on it until the rename, so another
// instance clears only temporaries whose writer is gone.
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporaryRandomLength = 6;

bool IsOurTemporary(const std::string& name, const std::string& fileName) {
  const std::string prefix = fileName + std::string(kTemporaryInfix);
  if (name.size() != prefix.size() + kTemporaryRandomLength || name.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alphanumeric) return false;
  }
  return true;
}

// Removes `temporary` if it is a regular file no live save holds.
void RemoveIfAbandoned(const std::filesystem::path& temporary) {
  FileDescriptor fd(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.Valid()) return;
  struct stat held {};
  if (::fstat(fd.Get(), &held) != 0 || !S_ISREG(held.st_mode)) return;
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return;  // a save is writing it now
  // Unlink only the very file locked: the name must still lead to it.
  struct stat named {};
  if (::lstat(temporary.c_str(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) return;
  ::unlink(temporary.c_str());
}

// Accepts the integers a 32-bit int holds and nothing else (not 1.5, not 3.0, not true).
bool ReadInt32(const nlohmann::json& value, int& out) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  ClearAbandonedTemporaries();
  Load();
}

void FilePreferenceStore::ClearAbandonedTemporaries() const {
  std::filesystem::path folder = file_.parent_path();
  if (folder.empty()) folder = ".";
  const std::string fileName = file_.filename().string();
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return;  // no folder yet: nothing was left
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) return;
    const std::filesystem::path& entry = entries->path();
    if (IsOurTemporary(entry.filename().string(), fileName)) RemoveIfAbandoned(entry);
  }
}

bool FilePreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int FilePreferenceStore::GetInt(std::string_view key, int fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() ? it->second : fallback;
}

void FilePreferenceStore::SetInt(std::string_view key, int value) {
  if (const auto unread = unreadValues_.find(key); unread != unreadValues_.end()) unreadValues_.erase(unread);
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  Save();
}

void FilePreferenceStore::DeleteKey(std::string_view key) {
  if (const auto unread = unreadValues_.find(key); unread != unreadValues_.end()) unreadValues_.erase(unread);
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  Save();
}

void FilePreferenceStore::Load() {
  // Non-blocking so a FIFO put in the file's place cannot hang start-up; the type is checked on
  // the open descriptor, so the file cannot be swapped between the check and the read.
  FileDescriptor fd(::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.Valid()) {
    const int error = errno;
    // A first run has no file yet (nor, perhaps, its folder): nothing to warn about.
    if (error != ENOENT && error != ENOTDIR) LeaveAlone("cannot be opened (" + ErrnoText(error) + ")");
    return;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    const int error = errno;
    LeaveAlone("cannot be examined (" + ErrnoText(error) + ")");
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    LeaveAlone("is not a regular file");
    return;
  }
  const std::string tooLarge = "is larger than " + std::to_string(kMaximumFileBytes) + " bytes";
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > kMaximumFileBytes) {
    LeaveAlone(tooLarge);
    return;
  }

  // Read one byte past the cap so a file that grew since fstat is caught too.
  std::string text(kMaximumFileBytes + 1, '\0');
  std::size_t size = 0;
  while (size < text.size()) {
    const ssize_t got = ::read(fd.Get(), text.data() + size, text.size() - size);
    if (got < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      LeaveAlone("cannot be read (" + ErrnoText(error) + ")");
      return;
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  if (size > kMaximumFileBytes) {
    LeaveAlone(tooLarge);
    return;
  }
  text.resize(size);
  // No byte of progress in it (a save of an older build killed midway): replacing it loses nothing.
  if (size == 0) {
    Warn(file_, "is empty; the first save replaces it");
    return;
  }

  const auto parsed = ParseShallowJson(text);
  if (parsed.HasError()) {
    LeaveAlone("is " + parsed.GetError().message);
    return;
  }
  const nlohmann::json& document = parsed.Value();
  if (!document.is_object()) {
    LeaveAlone("does not hold a JSON object");
    return;
  }
  for (const auto& [key, value] : document.items()) {
    int number = 0;
    if (ReadInt32(value, number)) {
      values_.emplace(key, number);
    } else {
      unreadValues_.emplace(key, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
  }
  if (!unreadValues_.empty()) {
    Warn(file_, "holds " + std::to_string(unreadValues_.size()) + " value(s) that are not 32-bit integers (first " +
                    QuoteForMessage(unreadValues_.begin()->first) + "); they are kept as they are, unread");
  }
}

void FilePreferenceStore::LeaveAlone(std::string_view problem) {
  // Starting empty and saving would put level 1 over the progress the file may well hold: this
  // run keeps its changes in memory, and the file is read again, as it is, by the next one.
  Warn(file_, std::string(problem) + "; this run starts from the defaults and saves nothing over it");
  leftAlone_ = true;
}



void FilePreferenceStore::Save() const {
  if (leftAlone_) return;  // warned once, at the read
  // nlohmann keeps object keys in a std::map, so the text comes out sorted and stable. Keys that
  // are not valid UTF-8 are written with replacement characters rather than throwing.
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, text] : unreadValues_) document[key] = nlohmann::json::parse(text, nullptr, false);
  for (const auto& [key, value] : values_) document[key] = value;
  const std::string text =
      document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // A file over the cap would be thrown away at the next start: keep the last one that fits.
  if (text.size() > kMaximumFileBytes) {
    Warn(file_, "cannot be saved: it would exceed " + std::to_string(kMaximumFileBytes) +
                    " bytes; the previous save is kept");
    return;
  }

  std::filesystem::path folder = file_.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code folderError;
  std::filesystem::create_directories(folder, folderError);
  if (folderError) {
    Warn(file_, "cannot be saved: its folder cannot be created (" + folderError.message() + ")");
    return;
  }

  // mkostemp makes a new file of a new name (O_EXCL): never one someone linked there.
  std::string temporary = (folder / file_.filename()).string();
  temporary.append(kTemporaryInfix).append(kTemporaryRandomLength, 'X');
  FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!out.Valid()) {
    const int error = errno;
    Warn(file_, "cannot be saved: creating a temporary file failed (" + ErrnoText(error) + ")");
    return;
  }
  const auto fail = [&](std::string_view step, int error) {
    ::unlink(temporary.c_str());
    Warn(file_, "cannot be saved: " + std::string(step) + " failed (" + ErrnoText(error) + ")");
  };
  // Locked until the rename, so no other instance takes it for a killed save's: the duplicate
  // keeps the lock past the close, which must come first to report a late write error. A
  // temporary cleared between mkostemp and the lock has no name left: the save starts again.
  FileDescriptor lock(::dup(out.Get()));
  struct stat locked {};
  if (!lock.Valid() || ::flock(lock.Get(), LOCK_EX) != 0) return fail("locking the temporary file", errno);
  if (::fstat(lock.Get(), &locked) != 0) return fail("examining the temporary file", errno);
  if (locked.st_nlink == 0) return Save();
  if (::fchmod(out.Get(), 0644) != 0) return fail("fchmod", errno);  // mkostemp makes it 0600
  if (!WriteAll(out.Get(), text)) return fail("writing", errno);
  if (::fsync(out.Get()) != 0) return fail("fsync", errno);
  if (!out.Close()) return fail("close", errno);
  if (::rename(temporary.c_str(), file_.c_str()) != 0) return fail("rename", errno);
  lock.Close();

  // The rename lives in the folder's entry list: sync the folder so it survives a power cut.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid()) {
    const int error = errno;
    Warn(file_, "saved, but its folder cannot be opened to sync (" + ErrnoText(error) + ")");
    return;
  }
  // Some file systems cannot sync a folder at all (EINVAL); the file itself is safe there.
  if (::fsync(dir.Get()) != 0) {
    const int error = errno;
    if (error != EINVAL) Warn(file_, "saved, but syncing its folder failed (" + ErrnoText(error) + ")");
  }
}

}  // namespace engine
