#include "engine/platform/FilePreferenceStore.h"

#include <fcntl.h>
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

namespace engine {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

void Warn(const std::filesystem::path& file, std::string_view problem) {
  std::string message = "preferences file ";
  message += file.string();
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

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

bool FilePreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int FilePreferenceStore::GetInt(std::string_view key, int fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() ? it->second : fallback;
}

void FilePreferenceStore::SetInt(std::string_view key, int value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  Save();
}

void FilePreferenceStore::DeleteKey(std::string_view key) {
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
    // A first run has no file yet: nothing to warn about.
    if (error != ENOENT) Warn(file_, "cannot be opened (" + ErrnoText(error) + "); starting empty");
    return;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    const int error = errno;
    Warn(file_, "cannot be examined (" + ErrnoText(error) + "); starting empty");
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    Warn(file_, "is not a regular file; starting empty");
    return;
  }
  const std::string tooLarge =
      "is larger than " + std::to_string(kMaximumFileBytes) + " bytes; starting empty";
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > kMaximumFileBytes) {
    Warn(file_, tooLarge);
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
      Warn(file_, "cannot be read (" + ErrnoText(error) + "); starting empty");
      return;
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  if (size > kMaximumFileBytes) {
    Warn(file_, tooLarge);
    return;
  }
  text.resize(size);

  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    Warn(file_, "is not valid JSON; starting empty");
    return;
  }
  if (!document.is_object()) {
    Warn(file_, "does not hold a JSON object; starting empty");
    return;
  }
  std::map<std::string, int, std::less<>> values;
  for (const auto& [key, value] : document.items()) {
    int number = 0;
    if (!ReadInt32(value, number)) {
      Warn(file_, "holds a value that is not a 32-bit integer; starting empty");
      return;
    }
    values.emplace(key, number);
  }
  values_ = std::move(values);
}

void FilePreferenceStore::Save() const {
  // nlohmann keeps object keys in a std::map, so the text comes out sorted and stable. Keys that
  // are not valid UTF-8 are written with replacement characters rather than throwing.
  nlohmann::json document = nlohmann::json::object();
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

  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  // A stale temporary from a crash (or a link someone put there) is removed, not written through.
  ::unlink(temporary.c_str());
  const auto fail = [&](std::string_view step, int error) {
    ::unlink(temporary.c_str());
    Warn(file_, "cannot be saved: " + std::string(step) + " failed (" + ErrnoText(error) + ")");
  };

  FileDescriptor out(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (!out.Valid()) {
    const int error = errno;
    return fail("creating " + temporary.filename().string(), error);
  }
  if (!WriteAll(out.Get(), text)) return fail("writing", errno);
  if (::fsync(out.Get()) != 0) return fail("fsync", errno);
  if (!out.Close()) return fail("close", errno);
  if (::rename(temporary.c_str(), file_.c_str()) != 0) return fail("rename", errno);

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
