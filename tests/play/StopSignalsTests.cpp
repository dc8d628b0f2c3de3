/*
 * Checks how a process ends after SIGTERM or SIGINT while StopSignals is in force. The first three
 * tests run a body in a forked child through EndOf and compare exit statuses: the body's own
 * return value for a tidy end, 128 plus the signal number for a forced one. The last test signals
 * a real game process and reads its error file too.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "app/StopSignals.h"
#include "play/PlaySupport.h"
#include "play/ProcessControl.h"

// Ctrl-C and SIGTERM end a run tidily, and always, within a second.

namespace app {
namespace {

// How a child process that lives through `body` under StopSignals ends (128 + signal).
int EndOf(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Constructed after the fork, so the handling belongs to the child; `_exit` then skips the
    // exit handlers and buffered output copied from the test program.
    const StopSignals signals;
    ::_exit(body());
  }
  const std::optional<int> status = play_tests::WaitForEnd(child, 10.0);
  return status.value_or(-1);
}

TEST(StopSignals, AStopTheLoopSeesEndsTheRunTidilyHoweverLongTheEndTakes) {
  EXPECT_EQ(EndOf([] {
              std::raise(SIGTERM);
              if (!StopSignals::Requested()) return 1;
              std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // writing the recording
              return 7;
            }),
            7);
}

TEST(StopSignals, AFrameStuckInTheSystemIsEndedByTheSignalWithinTheGrace) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(EndOf([] {
              // The sleep below outlasts the 5-second check but not EndOf's 10 seconds, so an
              // ignored signal shows as status 0, not as the -1 of a timeout.
              std::raise(SIGTERM);
              ::sleep(8);  // never asks
              return 0;
            }),
            128 + SIGTERM);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(StopSignals, ASecondCtrlCEndsAtOnce) {
  EXPECT_EQ(EndOf([] {
              std::raise(SIGINT);
              // Asking marks the stop as seen, which in the first test lets the run go on, so 130
              // has to come from the second signal.
              if (!StopSignals::Requested()) return 1;
              std::raise(SIGINT);
              ::sleep(8);
              return 0;
            }),
            128 + SIGINT);
}

TEST(StopSignals, AGameWithFifosForItsSdkLogsEndsOnSigtermWithinASecond) {
  play_tests::TempFolder folder;
  const auto prefs = folder.Path() / "prefs";
  std::filesystem::create_directories(prefs);
  // No process reads these FIFOs, and a blocking open for writing would wait for a reader.
  ASSERT_EQ(::mkfifo((prefs / "analytics.log").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((prefs / "social.log").c_str(), 0600), 0);
  const pid_t game = play_tests::StartEndzone({"--headless", "--prefs", prefs.string()}, -1, folder.Path() / "err.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // well into the frame loop
  ::kill(game, SIGTERM);
  const std::optional<int> status = play_tests::WaitForEnd(game, 1.0);
  ASSERT_TRUE(status.has_value()) << "still running a second after SIGTERM";
  EXPECT_EQ(*status, 0);
  EXPECT_NE(play_tests::ReadFile(folder.Path() / "err.txt").find("analytics stand-in: cannot write"), std::string::npos);
}

}  // namespace
}  // namespace app
