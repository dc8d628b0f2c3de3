/*
 * Feeds flag lists to the app's argument parser and checks the options or the single error message
 * that comes back. The lists are mostly tables of cases run through one loop, so a new rule
 * usually needs only a new row. Accepted flags are checked field by field, together with the
 * defaults that hold when a flag is left out. Refused ones are matched on a piece of the message,
 * which has to stay on one line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace app {
namespace {

// Taking the vector by value lets a test write its flags as a braced list. The views point at
// string literals, so they stay valid after the call.
engine::Result<AppOptions> Parse(std::vector<std::string_view> arguments) {
  return ParseArguments(arguments);
}

TEST(AppOptions, EveryFlagLandsInItsField) {
  // Switches without a value stand between flags that take one, so a switch that swallowed its
  // neighbour would show up as a wrong field. The seed is 2^64 - 1, the largest unsigned 64-bit
  // number, which a signed type could not hold.
  const auto parsed = Parse({"--headless", "--frames", "90", "--seed", "18446744073709551615", "--prefs", "/tmp/p",
                             "--level", "3", "--script", "s.json", "--events", "--screenshot", "shot.png", "--render",
                             "--size", "1080x2400", "--content", "level.json", "--stats", "--record", "r.json",
                             "--render-scale", "0.75"});
  // Stops here on an error, because the lines below read the value.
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
  EXPECT_FLOAT_EQ(o.renderScale.fixed, 0.75f);
  EXPECT_FALSE(o.renderScale.automatic);
}

// Without --headless a run draws. With it, either --render or --screenshot brings the drawing
// back, since a screenshot needs a picture to save.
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
  // An empty list is valid, and the window size falls back to 390 by 844.
  const AppOptions defaults = Parse({}).Value();
  EXPECT_EQ(defaults.size.width, 390);
  EXPECT_EQ(defaults.size.height, 844);
}

TEST(AppOptions, RenderScaleIsAFixedShareOfTheScreenOrAutomatic) {
  // Both fields are checked in each row, as 'auto' also has to leave the fixed share at 1.0 for
  // the first frames. Both ends of the range, 0.5 and 1, are accepted.
  const struct {
    std::vector<std::string_view> flags;
    float fixed;
    bool automatic;
  } cases[] = {
      {{}, 1.0f, false},
      {{"--render-scale", "1"}, 1.0f, false},
      {{"--render-scale", "0.5"}, 0.5f, false},
      {{"--render-scale", ".75"}, 0.75f, false},
      {{"--render-scale", "0.625"}, 0.625f, false},
      {{"--render-scale", "1.000"}, 1.0f, false},
      {{"--render-scale", "auto"}, 1.0f, true},  // starts at full size
  };
  for (const auto& c : cases) {
    const auto parsed = Parse(c.flags);
    ASSERT_FALSE(parsed.HasError()) << parsed.GetError().message;
    // The default row has no flags, so there is no second entry to name in the failure text.
    EXPECT_FLOAT_EQ(parsed.Value().renderScale.fixed, c.fixed) << (c.flags.empty() ? "default" : c.flags[1]);
    EXPECT_EQ(parsed.Value().renderScale.automatic, c.automatic) << (c.flags.empty() ? "default" : c.flags[1]);
  }
}

TEST(AppOptions, BadFlagsAndValuesAreRefusedWithOneClearLine) {
  // The first row for a flag usually spells out the message, and later rows give just the quoted
  // value. The numbers sit at the edges of the rules: 0 and -5 frames, a count too large for 64
  // bits, level 4 of 3, and scales of 0.4 and 1.01 around the range 0.5 to 1. Signs, exponents, a
  // decimal comma, trailing letters and 'Auto' with a capital are refused too, though some of them
  // would read as numbers elsewhere.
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
      {{"--render-scale"}, "endzone: --render-scale needs a value"},
      {{"--render-scale", "0.4"}, "endzone: --render-scale takes a scale from 0.5 to 1 (like 0.75) or 'auto', not '0.4'"},
      {{"--render-scale", "1.01"}, "not '1.01'"},
      {{"--render-scale", "0"}, "not '0'"},
      {{"--render-scale", "-0.75"}, "not '-0.75'"},
      {{"--render-scale", "+0.75"}, "not '+0.75'"},
      {{"--render-scale", "0.75x"}, "not '0.75x'"},
      {{"--render-scale", "0,75"}, "not '0,75'"},
      {{"--render-scale", "nan"}, "not 'nan'"},
      {{"--render-scale", "inf"}, "not 'inf'"},
      {{"--render-scale", "5e-1"}, "not '5e-1'"},
      {{"--render-scale", "Auto"}, "not 'Auto'"},
      {{"--render-scale", ""}, "not ''"},
      {{"--render-scale", "0.5", "--render-scale", "auto"}, "endzone: --render-scale is given twice"},
  };
  for (const auto& c : cases) {
    const auto parsed = Parse(c.flags);
    // Reading the error needs a failed parse, so a row that is accepted by mistake ends the test
    // here and names the message it should have given.
    ASSERT_TRUE(parsed.HasError()) << c.message;
    const std::string& message = parsed.GetError().message;
    // A search, not a comparison: the row may hold just the start or the end of the message.
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // Checked for every row, but it matters most for '--fa\nst', where the flag itself carries a
    // newline that has to come out as a backslash and an n.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace app
