#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/PlaySupport.h"
#include "play/ProcessControl.h"

// Without a display a window cannot be seen: the game says to use --headless instead of
// playing on unseen.

namespace play_tests {
namespace {

TEST(DisplayCheck, WithoutADisplayOnlyHeadlessOrAChosenDriverRuns) {
  TempFolder folder;
  const std::string prefs = (folder.Path() / "prefs").string();
  // An empty runtime folder: no Wayland socket to be found.
  const std::string bare = "XDG_RUNTIME_DIR=" + folder.Path().string();
  const struct {
    const char* name;
    std::vector<std::string> flags;
    std::vector<std::string> environment;
    int status;
  } cases[] = {
      {"no display, windowed", {"--frames", "2"}, {bare, "SDL_AUDIODRIVER=dummy"}, 1},
      {"no display, headless", {"--headless", "--frames", "2"}, {bare}, 0},
      {"no display, headless picture", {"--headless", "--frames", "2", "--render"}, {bare}, 0},
      {"a chosen driver", {"--frames", "2"}, {bare, "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> flags = c.flags;
    flags.insert(flags.end(), {"--prefs", prefs});
    const pid_t game = StartEndzone(flags, -1, folder.Path() / "err.txt", c.environment);
    const std::optional<int> status = WaitForEnd(game, 20.0);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, c.status);
    if (c.status == 1) {
      const std::vector<std::string> lines = Lines(ReadFile(folder.Path() / "err.txt"));
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("use --headless"), std::string::npos) << lines[0];
    }
  }
}

}  // namespace
}  // namespace play_tests
