/*
 * Reads, checks and writes files at paths the user names, reporting failures as results whose
 * message starts with the escaped path. Reading opens the file first and then examines the open
 * descriptor, so the type and size checks apply to the very file that is read. The folder and path
 * checks use the error-code forms of the filesystem calls, which report system errors without
 * throwing.
 */
#include "app/UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/platform/MessageText.h"

namespace app {
namespace {

engine::Error Problem(const std::filesystem::path& path, const std::string& what) {
  return engine::Error{engine::EscapeForMessage(path.string()) + ": " + what};
}

}  // namespace

engine::Result<std::string> ReadUserFile(const std::filesystem::path& path, std::size_t maximumBytes) {
  // Non-blocking, so a pipe or device named by mistake cannot hang the open; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Problem(path, std::strerror(errno));
  struct stat info {};
  // Every outcome after the open is stored here instead of returned at once, so all of them pass
  // the single close below.
  engine::Result<std::string> result = std::string();
  if (::fstat(fd, &info) != 0) {
    result = Problem(path, std::strerror(errno));
  } else if (!S_ISREG(info.st_mode)) {
    result = Problem(path, "not a regular file");
  } else if (static_cast<std::size_t>(info.st_size) > maximumBytes) {
    result = Problem(path, "larger than " + std::to_string(maximumBytes / 1024) + " KiB");
  } else {
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
      // A signal interrupted the read before any data came; trying again loses nothing.
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    // Cuts the zero filling when fewer bytes came than fstat gave, as when the file shrank in
    // between.
    text.resize(done);
    result = std::move(text);
  }
  ::close(fd);
  return result;
}

engine::Result<> CheckWritablePath(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return Problem(path, "is a folder");
  const std::filesystem::path folder = path.parent_path();
  // A bare file name has an empty parent path, meaning the current folder, so there is nothing to
  // check.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    return Problem(path, "its folder " + engine::EscapeForMessage(folder.string()) + " does not exist");
  }
  return {};
}

engine::Result<> WriteUserFile(const std::filesystem::path& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return Problem(path, std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fwrite may leave data in the buffer that fclose flushes, so a full disk can show up only here.
  // The file is closed even after a short write.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) return Problem(path, "could not be written");
  return {};
}

engine::Result<> EnsureFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return {};
  // Something other than a folder has the name; this gives a clearer message than the failed
  // creation would.
  if (std::filesystem::exists(folder, error)) return Problem(folder, "is not a folder");
  std::filesystem::create_directories(folder, error);
  if (error) return Problem(folder, "cannot be made: " + error.message());
  return {};
}

}  // namespace app
