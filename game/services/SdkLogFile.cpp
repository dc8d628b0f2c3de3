#include "game/services/SdkLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace {

engine::Error Failed(std::string_view step, int error) {
  return engine::Error{std::string(step) + " (" + std::strerror(error) + ")"};
}

}  // namespace

engine::Result<> AppendSdkLogLine(const std::filesystem::path& folder, std::string_view fileName, std::string_view line) {
  std::error_code folderError;
  std::filesystem::create_directories(folder, folderError);
  if (folderError) return engine::Error{"its folder cannot be made (" + folderError.message() + ")"};
  const std::filesystem::path file = folder / std::filesystem::path(fileName);
  // O_NONBLOCK: opening a FIFO for writing fails at once (ENXIO) rather than waiting for a
  // reader, a wait no stop signal could end. O_NOFOLLOW: a link planted there is not written
  // through. The type is checked on the open descriptor, so nothing can be swapped in between.
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return Failed("cannot be opened", errno);
  struct stat info {};
  engine::Result<> outcome;
  if (::fstat(fd, &info) != 0) {
    outcome = Failed("cannot be examined", errno);
  } else if (!S_ISREG(info.st_mode)) {
    outcome = engine::Error{"is not a regular file"};
  } else {
    std::string text(line);
    text += '\n';
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        outcome = Failed("cannot be written", written < 0 ? errno : EIO);
        break;
      }
      done += static_cast<std::size_t>(written);
    }
  }
  if (::close(fd) != 0 && !outcome.HasError()) outcome = Failed("cannot be written", errno);
  return outcome;
}
