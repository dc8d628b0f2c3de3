#pragma once
#include <csignal>

namespace app {

/// While alive, SIGINT and SIGTERM ask the run to stop rather than end the process: the frame
/// loop sees Requested() turn true and ends the run tidily (the screenshot and the recording are
/// written). Should the loop not see it within kGraceSeconds (a frame stuck in a system call),
/// or should a second stop signal come, the process ends by that signal as if nothing caught it.
/// SIGPIPE is ignored meanwhile: a reader gone from the --events pipe is a failed write the run
/// reports, not a signal that ends it before the recording is written. One at a time per process.
class StopSignals {
 public:
  static constexpr unsigned kGraceSeconds = 1;

  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  /// True once a stop signal came; the first true answer also calls off the deadline, since the
  /// caller is now ending the run.
  static bool Requested();

 private:
  void (*previousInterrupt_)(int);
  void (*previousTerminate_)(int);
  void (*previousAlarm_)(int);
  void (*previousPipe_)(int);
};

}  // namespace app
