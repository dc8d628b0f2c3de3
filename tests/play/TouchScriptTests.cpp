/*
 * Checks ParseTouchScript from both sides: scripts it must take and mistakes it must refuse. A
 * good script comes back as a list of step variants, compared field by field, including the
 * defaults for keys left out. A bad one comes back as an error whose message is compared with an
 * expected fragment and must stay on one line. The scripts are passed as text; the file name
 * beside them is what the messages start with.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/TouchScript.h"

namespace app {
namespace {

TEST(TouchScript, AFullScriptReadsIntoItsStepsWithDefaultsFilledIn) {
  const auto parsed = ParseTouchScript(R"({"steps": [
      {"waitFor": "SceneLoad", "where": {"index": 0}},
      {"draw": ["runner", [1.5, 20], "touchdown"]},
      {"swipe": "left"},
      {"wait": 0.25},
      {"tap": [10, 20]},
      {"touch": {"phase": "ended"}}]})",
                                       "play.json");
  // Fatal, as is the count below: without a value or with fewer steps, the reads that follow would
  // have nothing valid to look at.
  ASSERT_FALSE(parsed.HasError()) << parsed.GetError().message;
  const auto& steps = parsed.Value().steps;
  ASSERT_EQ(steps.size(), 6u);

  // `std::get` throws when the variant holds another kind of step, so each of these reads also
  // checks which action was recognised.
  const auto& waitFor = std::get<WaitForStep>(steps[0]);
  EXPECT_EQ(waitFor.event, "SceneLoad");
  // nlohmann turns a braced list of pairs that start with a string into an object, so this is
  // {"index": 0} and not an array.
  EXPECT_EQ(waitFor.where, nlohmann::json({{"index", 0}}));
  EXPECT_EQ(waitFor.timeoutSeconds, 30.0);

  const auto& draw = std::get<DrawStep>(steps[1]);
  ASSERT_EQ(draw.points.size(), 3u);
  EXPECT_EQ(draw.points[0].target, "runner");
  // A bare pair is x and z on the field, while a name goes into `target`. Both numbers are exact
  // as floats, so plain equality holds.
  EXPECT_EQ(draw.points[1].fieldXz, engine::Vec2(1.5f, 20.0f));
  EXPECT_EQ(draw.points[2].target, "touchdown");
  EXPECT_EQ(draw.seconds, 1.0);

  const auto& swipe = std::get<SwipeStep>(steps[2]);
  EXPECT_EQ(swipe.direction, SwipeDirection::Left);
  // The script gives just the direction; 150 pixels in 0.15 seconds, or 1000 pixels a second, are
  // the defaults.
  EXPECT_EQ(swipe.pixels, 150.0f);
  EXPECT_EQ(swipe.seconds, 0.15);

  EXPECT_EQ(std::get<WaitStep>(steps[3]).seconds, 0.25);
  EXPECT_EQ(std::get<TapStep>(steps[4]).pixel, engine::Vec2(10.0f, 20.0f));
  EXPECT_EQ(std::get<TouchStep>(steps[5]).phase, engine::TouchPhase::Ended);
  EXPECT_FALSE(std::get<TouchStep>(steps[5]).pixel.has_value()) << "no position: the screen centre";
}

// A "where" nested 50,000 objects deep (about 300 KiB, well within the script size limit):
// copying or printing it once overflowed the stack.
std::string DeeplyNestedWhere() {
  // Each level adds six characters to open and one to close, so the text is about 350,000 bytes
  // long.
  constexpr int kDepth = 50000;
  std::string text = R"({"steps": [{"waitFor": "X", "where": )";
  for (int i = 0; i < kDepth; ++i) text += "{\"a\": ";
  text += "1";
  text.append(kDepth, '}');
  // Closes the step, the list and the script, in that order. The text is well-formed JSON, so the
  // nesting limit is what has to refuse it, not a syntax error.
  return text + "}]}";
}

TEST(TouchScript, EveryMistakeIsOneLineNamingTheFileTheStepAndTheKey) {
  // Has to outlive `cases`, whose view of this text points into the string without owning it.
  const std::string deepWhere = DeeplyNestedWhere();
  const char* const DeepWhere = deepWhere.c_str();
  const struct {
    // A view with a length, so that one case can carry a NUL: its 13 characters of valid script
    // are followed by the NUL, byte 14 counting from 1, and 7 more characters. Measured as a C
    // string, it would end early and pass as an empty script.
    std::string_view text;
    // A fragment of the message, so a case may leave out the file name or the step. Steps and
    // points count from 1: with an empty "tap" before a "wait" of -1, the complaint is expected at
    // step 2.
    const char* message;
  } cases[] = {
      {"{\"steps\": [", "play.json: not valid JSON"},
      {"[]", "play.json: a touch script is an object {\"steps\": [...]}"},
      {R"({"steps": {}})", "play.json: \"steps\" must be a list"},
      {R"({"steps": [], "extra": 1})", "play.json: unknown key \"extra\""},
      {R"({"steps": [3]})", "play.json: step 1: a step must be an object"},
      {R"({"steps": [{}]})", "play.json: step 1: a step needs one of"},
      {R"({"steps": [{"wait": 1, "tap": []}]})", "step 1: a step has one action, not both \"wait\" and \"tap\""},
      {R"({"steps": [{"tap": []}, {"wait": -1}]})", "step 2: \"wait\" must be a number of seconds of at least 0"},
      {R"({"steps": [{"wait": 1, "seconds": 2}]})", "step 1: unknown key \"seconds\""},
      {R"({"steps": [{"waitFor": ""}]})", "step 1: \"waitFor\" must be an event name"},
      {R"({"steps": [{"waitFor": "X", "where": [1]}]})", "step 1: \"where\" must be an object of field values"},
      {R"({"steps": [{"waitFor": "X", "timeout": 0}]})", "step 1: \"timeout\" must be a number above 0"},
      {R"({"steps": [{"draw": []}]})", "step 1: \"draw\" must be a list of at least one point"},
      {R"({"steps": [{"draw": ["boss"]}]})", "point 1 of \"draw\" must be [x, z], \"runner\" or \"touchdown\", not \"boss\""},
      {R"({"steps": [{"draw": [[1, 2], [3]]}]})", "point 2 of \"draw\" must be [x, z] in world units"},
      {R"({"steps": [{"draw": [[1, 2]], "seconds": "slow"}]})", "\"seconds\" must be a number above 0"},
      {R"({"steps": [{"swipe": "diagonal"}]})", "\"swipe\" must be \"up\", \"down\", \"left\" or \"right\""},
      {R"({"steps": [{"swipe": "up", "pixels": 0}]})", "\"pixels\" must be a number above 0"},
      {R"({"steps": [{"tap": [1, 2, 3]}]})", "\"tap\": a screen point is [x, y] in pixels"},
      {R"({"steps": [{"touch": {"phase": "pressed"}}]})", "\"touch\": \"phase\" must be \"began\""},
      {R"({"steps": [{"touch": {"phase": "moved", "x": 3}}]})", "\"touch\": give both \"x\" and \"y\", or neither"},
      {R"({"steps": [{"touch": {"phase": "moved", "x": 3, "y": 4, "finger": 1}}]})", "\"touch\": unknown key \"finger\""},
      // Hostile input: nesting, numbers no float holds, control characters in quoted names.
      {DeepWhere, "play.json: arrays and objects nested deeper than 16"},
      {R"({"steps": [{"waitFor": "X", "where": {"down": {"of": 1}}}]})",
       "\"where\": \"down\" must be a number, text, true, false or null"},
      {R"({"steps": [{"waitFor": "X", "where": {"down": [1]}}]})", "\"where\": \"down\" must be"},
      {R"({"steps": [{"tap": [1e300, 5]}]})", "\"tap\": a screen point is [x, y] in pixels, each from -100000 to 100000"},
      {R"({"steps": [{"tap": [5, 1e39]}]})", "\"tap\": a screen point is [x, y] in pixels"},
      {R"({"steps": [{"draw": [[0, 1e300]]}]})", "point 1 of \"draw\" must be [x, z] in world units"},
      {R"({"steps": [{"touch": {"phase": "began", "x": -1e39, "y": 0}}]})", "\"touch\": \"x\" and \"y\" must be numbers of pixels"},
      {R"({"steps": [{"swipe": "up", "pixels": 1e39}]})", "\"pixels\" must be a number above 0 and at most 100000"},
      {"{\"steps\": [{\"wait\": 1, \"a\\nb\": 2}]}", "unknown key \"a\\nb\""},
      // Typos are named with the key meant, and nothing a day long or longer is taken.
      {R"({"steps": [{"swipe": "up", "pixel": 10}]})", "step 1: unknown key \"pixel\" (the nearest known key is \"pixels\")"},
      {R"({"steps": [{"wiat": 1}]})", "step 1: a step needs one of \"wait\", \"waitFor\", \"draw\", \"swipe\", \"tap\" or \"touch\": unknown key \"wiat\" (the nearest known key is \"wait\")"},
      {R"({"steps": [{"touch": {"phase": "began", "x": 1, "Y": 2}}]})", "\"touch\": unknown key \"Y\" (the nearest known key is \"y\")"},
      {R"({"steps": [{"wait": 1e300}]})", "\"wait\" must be a number of seconds of at least 0 and at most 86400"},
      {R"({"steps": [{"waitFor": "X", "timeout": 1e300}]})", "\"timeout\" must be a number above 0 and at most 86400"},
      {R"({"steps": [{"draw": [[1, 2]], "seconds": 1e300}]})", "\"seconds\" must be a number above 0 and at most 86400"},
      {R"({"steps": [{"swipe": "up", "seconds": 86400.5}]})", "\"seconds\" must be a number above 0 and at most 86400"},
      {R"({"steps": [{"wait": 1, "wait": 2}]})", "play.json: not valid JSON here: key \"wait\" appears twice in one object"},
      {std::string_view("{\"steps\": []}\0garbage", 21), "play.json: not valid JSON (a NUL byte at byte 14)"},
      {"{\"steps\": [{\"draw\": [\"run\\u001bner\"]}]}", "not \"run\\u001bner\""},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseTouchScript(c.text, "play.json");
    // Fatal, since an accepted script has no error to read; the cases after it are then not run. A
    // wrong message below is reported without stopping the loop.
    ASSERT_TRUE(parsed.HasError()) << c.text;
    const std::string& message = parsed.GetError().message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\n  gave: " << message;
    // Matters most for the case whose key holds a real newline: the message must show it as a
    // backslash and an n.
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
  }
}

TEST(TouchScript, AFileNameWithANewlineStaysOnTheErrorLine) {
  const auto parsed = ParseTouchScript("[]", "my\nplay.json");
  ASSERT_TRUE(parsed.HasError());
  // `rfind` with position 0 matches at the very start or not at all, so this checks the prefix:
  // the newline in the name has become the two characters `\n`.
  EXPECT_EQ(parsed.GetError().message.rfind("my\\nplay.json: ", 0), 0u) << parsed.GetError().message;
}

// Counterpart of the refusals above: the limits of 100000 pixels either way are inclusive, and a
// "where" may hold a number, text, a boolean or null, one of each here.
TEST(TouchScript, FieldsAndPointsAtTheEdgeOfTheRangeAreTaken) {
  const auto parsed = ParseTouchScript(
      R"({"steps": [{"tap": [-100000, 100000]}, {"waitFor": "X", "where": {"a": 1, "b": "t", "c": true, "d": null}}]})",
      "play.json");
  ASSERT_FALSE(parsed.HasError()) << parsed.GetError().message;
  // Whole numbers of this size are exact in a float, so equality shows that the edge values came
  // through unchanged.
  EXPECT_EQ(std::get<TapStep>(parsed.Value().steps[0]).pixel, engine::Vec2(-100000.0f, 100000.0f));
}

}  // namespace
}  // namespace app
