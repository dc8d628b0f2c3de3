#include "app/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace app {
namespace {

// True when `fd` was closed and now holds /dev/null. Descriptors are handed out lowest first,
// so with 0 closed the open below takes 0, and so on up.
bool FillIfClosed(int fd) {
  if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  if (opened >= 0 && opened != fd) {
    ::dup2(opened, fd);
    ::close(opened);
  }
  return true;
}

}  // namespace

ClosedStreams OpenClosedStandardStreams() {
  ClosedStreams closed;
  closed.input = FillIfClosed(0);
  closed.output = FillIfClosed(1);
  closed.error = FillIfClosed(2);
  return closed;
}

}  // namespace app
