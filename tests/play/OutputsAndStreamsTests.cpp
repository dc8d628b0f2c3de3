/*
 * Starts the built program as a child process and judges it by its exit status, its standard error
 * and the files left behind. The refusal cases use `RunEndzone`, which captures both streams in
 * the test's folder and waits for the end. The stream cases need control of standard output, so
 * they hand `StartEndzone` a descriptor, or -1 for none, and then call `WaitForEnd`, which kills a
 * child that overstays its limit. A refused output path gives status 2 and an unusable event
 * stream status 1, with one line of explanation in both.
 */
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/PlaySupport.h"
#include "play/ProcessControl.h"

// What a run writes never lands on what it reads, and an --events stream that cannot be written
// ends the run saying so, with the recording still written.

namespace play_tests {
namespace {

namespace fs = std::filesystem;

TEST(Outputs, AnOutputThatNamesAFileTheRunUsesIsRefusedAndTheFileKept) {
  TempFolder folder;
  const fs::path prefs = folder.Path() / "prefs";
  // Has to come before the `Write` below, which opens the file but makes no folders.
  fs::create_directories(prefs);
  const std::string saved = "{\n  \"LevelNumber\": 3\n}\n";
  const fs::path preferences = folder.Write("prefs/preferences.json", saved);
  const std::string script = R"({"steps": [{"wait": 0.1}]})";
  const fs::path scriptFile = folder.Write("play.json", script);
  const fs::path link = folder.Path() / "link.json";
  // A second name for the script file, which a comparison of path text alone would not match; the
  // `prefs/../level.json` case below tests the same for a detour in the path.
  fs::create_symlink(scriptFile, link);
  const std::string level = ReadFile(ENDZONE_SOURCE_DIR "/content/level.json");
  const fs::path contentFile = folder.Write("level.json", level);
  // Nothing creates this file, so its absence after each case shows that the refusal came before
  // any output was opened.
  const std::string newFile = (folder.Path() / "new.out").string();
  const std::vector<std::string> base{"--headless", "--prefs", prefs.string(), "--script", scriptFile.string(),
                                      "--content", contentFile.string()};
  // `message` is a part of the expected line, not the whole of it; `flags[1]`, the path, labels
  // the case in failures.
  const struct {
    std::vector<std::string> flags;
    std::string message;
  } cases[] = {
      {{"--record", preferences.string()}, "--record \"" + preferences.string() + "\" names the same file as the preferences file"},
      {{"--screenshot", scriptFile.string()}, "--screenshot"},
      {{"--record", (folder.Path() / "prefs" / ".." / "level.json").string()}, "names the same file as --content"},
      {{"--record", link.string()}, "names the same file as --script"},
      {{"--record", newFile, "--screenshot", newFile}, "--record \"" + newFile + "\" names the same file as --screenshot"},
      {{"--screenshot", (prefs / "analytics.log").string()}, "names the same file as the analytics log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags[1]);
    std::vector<std::string> flags = base;
    flags.insert(flags.end(), c.flags.begin(), c.flags.end());
    const ProgramRun run = RunEndzone(flags, folder);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Checked after every case, so a damaged file is blamed on the flags that damaged it.
    EXPECT_EQ(ReadFile(preferences), saved);
    EXPECT_EQ(ReadFile(scriptFile), script);
    EXPECT_EQ(ReadFile(contentFile), level);
    EXPECT_FALSE(fs::exists(newFile));
  }
}

// A play of a few seconds that emits events all along.
constexpr const char* kPlay =
    R"({"steps": [{"waitFor": "SceneLoad"}, {"tap": []}, {"wait": 0.5}, {"swipe": "up"}, {"wait": 1}]})";

TEST(EventStream, AStreamThatCannotBeWrittenEndsTheRunWithOneLineAndTheRecordingWritten) {
  TempFolder folder;
  const std::string script = folder.Write("play.json", kPlay).string();
  const struct {
    const char* name;
    std::function<int()> open;  // the descriptor for the game's standard output
    const char* message;
  } cases[] = {
      {"full", [] { return ::open("/dev/full", O_WRONLY); }, "standard output cannot be written (No space left on device)"},
      // What `| head -1` makes of it, once head has gone.
      {"reader gone", [] {
         // With the read end closed, a write fails with EPIPE and raises SIGPIPE. `StartEndzone`
         // restores that signal's default action, so a game that did not deal with it would die
         // and report 128 + 13 = 141 instead of 1.
         int ends[2];
         if (::pipe(ends) != 0) return -1;
         ::close(ends[0]);
         return ends[1];
       },
       "standard output cannot be written (Broken pipe)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path recording = folder.Path() / (std::string(c.name) + ".json");
    const int out = c.open();
    // Catches a failed `open` or `pipe`; a -1 passed on would start the game with its output
    // closed, which is a different case.
    ASSERT_GE(out, 0);
    const pid_t game = StartEndzone({"--headless", "--events", "--script", script, "--record", recording.string(), "--prefs",
                                     (folder.Path() / "prefs").string()},
                                    out, folder.Path() / "err.txt");
    ::close(out);
    const std::optional<int> status = WaitForEnd(game, 20.0);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    // `StartEndzone` truncates this file at each start, so the single line belongs to this case
    // alone.
    const std::vector<std::string> lines = Lines(ReadFile(folder.Path() / "err.txt"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("endzone: --events: ") + c.message + "; the run ends");
    // The recording replays (it ends where the stream broke).
    const ProgramRun replay = RunEndzone({"--headless", "--script", recording.string(), "--prefs", (folder.Path() / "replay").string()}, folder);
    EXPECT_EQ(replay.status, 0) << replay.err;
  }
}

// Passing -1 closes descriptor 1 in the child before the program starts.
TEST(EventStream, EventsWithStandardOutputClosedAreRefusedAtTheStart) {
  TempFolder folder;
  const pid_t game = StartEndzone({"--headless", "--events", "--frames", "5", "--prefs", (folder.Path() / "prefs").string()}, -1,
                                  folder.Path() / "err.txt");
  const std::optional<int> status = WaitForEnd(game, 20.0);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 1);
  EXPECT_EQ(ReadFile(folder.Path() / "err.txt"), "endzone: --events: standard output is closed\n");
  // Without --events nothing is lost: the run goes ahead.
  const pid_t quiet = StartEndzone({"--headless", "--frames", "5", "--prefs", (folder.Path() / "prefs").string()}, -1,
                                   folder.Path() / "err.txt");
  // Comparing optionals makes a timeout, which gives no value, fail like a wrong status.
  EXPECT_EQ(WaitForEnd(quiet, 20.0), std::optional<int>(0));
}

}  // namespace
}  // namespace play_tests
