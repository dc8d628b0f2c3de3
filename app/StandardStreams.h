#pragma once

namespace app {

/// Which of standard input, output and error the program was started without.
struct ClosedStreams {
  bool input = false;
  bool output = false;
  bool error = false;
};

/// Puts /dev/null on each of the three standard descriptors that is closed and says which were:
/// otherwise the next file opened (a preference save's temporary, a log) would get descriptor 1
/// and the --events lines would be written into it. Call first thing in main.
ClosedStreams OpenClosedStandardStreams();

}  // namespace app
