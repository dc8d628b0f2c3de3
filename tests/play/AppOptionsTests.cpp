#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace app {
namespace {

engine::Result<AppOptions> Parse(std::vector<std::string_view> arguments) {
  return ParseArguments(arguments);
}

TEST(AppOptions, EveryFlagLandsInItsField) {
  const auto parsed = Parse({"--headless", "--frames", "90", "--seed", "18446744073709551615", "--prefs", "/tmp/p",
                             "--level", "3", "--script", "s.json", "--events", "--screenshot", "shot.png", "--render",
                             "--size", "1080x2400", "--content", "level.json", "--stats", "--record", "r.json"});
  ASSERT_FALSE(parsed.HasError()) << parsed.GetError().message;
  const AppOptions& o = parsed.Value();
  EXPECT_TRUE(o.headless && o.events && o.render && o.stats);
  EXPECT_EQ(o.frames, 90);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.prefsFolder, std::filesystem::path("/tmp/p"));
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.scriptFile, std::filesystem::path("s.json"));
  EXPECT_EQ(o.screenshotFile, std::filesystem::path("shot.png"));
  EXPECT_EQ(o.contentFile, std::filesystem::path("level.json"));
  EXPECT_EQ(o.recordFile, std::filesystem::path("r.json"));
  EXPECT_EQ(o.size.width, 1080);
  EXPECT_EQ(o.size.height, 2400);
}

TEST(AppOptions, HeadlessRunsDrawOnlyWhenAPictureIsAskedFor) {
  const struct {
    std::vector<std::string_view> flags;
    bool renders;
  } cases[] = {
      {{}, true},
      {{"--headless"}, false},
      {{"--headless", "--render"}, true},
      {{"--headless", "--screenshot", "a.png"}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(c.flags).Value().Renders(), c.renders) << c.flags.size() << " flags";
  }
  const AppOptions defaults = Parse({}).Value();
  EXPECT_EQ(defaults.size.width, 390);
  EXPECT_EQ(defaults.size.height, 844);
}

TEST(AppOptions, BadFlagsAndValuesAreRefusedWithOneClearLine) {
  const struct {
    std::vector<std::string_view> flags;
    const char* message;
  } cases[] = {
      {{"--fast"}, "endzone: unknown flag '--fast' (see --help)"},
      {{"headless"}, "endzone: unknown flag 'headless'"},
      {{"--frames"}, "endzone: --frames needs a value"},
      {{"--frames", "0"}, "endzone: --frames takes a whole number of frames above 0, not '0'"},
      {{"--frames", "10x"}, "not '10x'"},
      {{"--frames", "-5"}, "not '-5'"},
      {{"--frames", "99999999999999999999"}, "not '99999999999999999999'"},
      {{"--seed", "1.5"}, "endzone: --seed takes a whole number"},
      {{"--level", "4"}, "endzone: --level takes a level number from 1 to 3, not '4'"},
      {{"--size", "390"}, "endzone: --size takes WIDTHxHEIGHT in pixels"},
      {{"--size", "0x844"}, "not '0x844'"},
      {{"--size", "390x9000"}, "not '390x9000'"},
      {{"--script", ""}, "endzone: --script takes a path, not ''"},
      {{"--events", "--events"}, "endzone: --events is given twice"},
      {{"--fa\nst"}, "endzone: unknown flag '--fa\\nst'"},  // a newline stays an escape: one line
  };
  for (const auto& c : cases) {
    const auto parsed = Parse(c.flags);
    ASSERT_TRUE(parsed.HasError()) << c.message;
    const std::string& message = parsed.GetError().message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace app
