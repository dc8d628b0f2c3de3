/*
 * Writes lines to standard output until one fails, then keeps the reason and drops the rest.
 */
#include "app/StdoutLines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace app {

void StdoutLines::Write(std::string_view line) {
  if (broken_) return;
  // Reset so an older error code is not reported as the reason.
  errno = 0;
  const bool written = std::fwrite(line.data(), 1, line.size(), stdout) == line.size() && std::fputc('\n', stdout) != EOF &&
                       std::fflush(stdout) == 0;
  if (written) return;
  const int error = errno;
  broken_ = "standard output cannot be written (" + std::string(error != 0 ? std::strerror(error) : "write failed") + ")";
  std::clearerr(stdout);
}

}  // namespace app
