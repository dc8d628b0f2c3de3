#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace app {

/// Standard output as a stream of lines (the --events stream): each line is written with its
/// newline and flushed, so a reader of the pipe sees each one as it happens. The first failure
/// (output closed, the disk full, the reader of the pipe gone) stops all writing and is kept, so
/// the run can end saying why instead of losing every later line unnoticed.
class StdoutLines {
 public:
  /// Writes `line` and a newline; no effect once the stream is broken.
  void Write(std::string_view line);
  /// Why the stream broke ("standard output cannot be written (Broken pipe)"), if it did.
  const std::optional<std::string>& Broken() const { return broken_; }

 private:
  std::optional<std::string> broken_;
};

}  // namespace app
