#include "app/StopSignals.h"

#include <unistd.h>

#include <atomic>

namespace app {
namespace {

std::atomic<int> gStopSignals{0};  // how many came
std::atomic<bool> gDeadlineSet{false};
std::atomic<bool> gStopRequested{false};  // set last, so whoever sees it sees the deadline set
volatile std::sig_atomic_t gStopSignal = 0;

// Everything here is async-signal-safe: atomics, alarm, signal and raise.
void EndBy(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

extern "C" void OnStopSignal(int signal) {
  if (gStopSignals.fetch_add(1) > 0) return EndBy(signal);  // asked twice: no more waiting
  gStopSignal = signal;
  gDeadlineSet = true;
  ::alarm(StopSignals::kGraceSeconds);
  gStopRequested = true;
}

extern "C" void OnDeadline(int /*signal*/) {
  if (gDeadlineSet) EndBy(gStopSignal);
}

}  // namespace

StopSignals::StopSignals() {
  gStopSignals = 0;
  gStopRequested = false;
  gDeadlineSet = false;
  previousPipe_ = std::signal(SIGPIPE, SIG_IGN);
  previousAlarm_ = std::signal(SIGALRM, OnDeadline);
  previousInterrupt_ = std::signal(SIGINT, OnStopSignal);
  previousTerminate_ = std::signal(SIGTERM, OnStopSignal);
}

StopSignals::~StopSignals() {
  std::signal(SIGINT, previousInterrupt_);
  std::signal(SIGTERM, previousTerminate_);
  ::alarm(0);
  gDeadlineSet = false;
  std::signal(SIGALRM, previousAlarm_);
  std::signal(SIGPIPE, previousPipe_);
}

bool StopSignals::Requested() {
  if (!gStopRequested) return false;
  if (gDeadlineSet.exchange(false)) ::alarm(0);
  return true;
}

}  // namespace app
