#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/LevelScene.h"
#include "engine/core/Runtime.h"

// The level tuning file read as a hostile copy of it would be: each case changes one value of
// the compiled-in file and hands it to the game as --content does.

namespace {

using Json = nlohmann::json;

class TuningFileTest : public ::testing::Test {
 protected:
  // The compiled-in file with the value at `pointer` replaced (or removed when `value` is
  // discarded), checked as the game checks a --content file.
  engine::Result<> UseWith(const char* pointer, const Json& value) {
    Json level = Json::parse(content::EmbeddedLevelJson());
    if (value.is_discarded()) {
      level[Json::json_pointer(pointer).parent_pointer()].erase(Json::json_pointer(pointer).back());
    } else {
      level[Json::json_pointer(pointer)] = value;
    }
    return content::UseLevelJson(level.dump(), "hostile.json");
  }

  engine::Runtime runtime;
  engine::Runtime::CurrentScope current = runtime.MakeCurrent();
};

// Every key of the file is asked for by the one check build, whichever level is saved: a key
// nothing asks for is refused by name with the nearest key that was asked for.
TEST_F(TuningFileTest, AKeyNothingReadsIsRefusedWithTheNearestKeyThatWasRead) {
  const auto renamed = [](const char* parent, const char* from, const char* to) {
    return [=](Json& level) {
      Json& object = level[Json::json_pointer(parent)];
      object[to] = object[from];
      object.erase(from);
    };
  };
  const struct {
    const char* story;
    std::function<void(Json&)> edit;
    const char* refusal;  // empty: accepted
  } cases[] = {
      {"an optional key misspelt", renamed("/cameras/event", "blendInSeconds", "blendInSecond"),
       "hostile.json: cameras.event.blendInSecond: no such key (did you mean cameras.event.blendInSeconds?)"},
      {"an unknown top-level object is named once, not key by key",
       [](Json& level) { level["camera"] = level["cameras"]; },
       "hostile.json: camera: no such key (did you mean cameras?)"},
      {"an unknown top-level number", [](Json& level) { level["sound"] = 1; },
       "hostile.json: sound: no such key (did you mean sounds?)"},
      {"two unknown keys, a line each in the file's order",
       [](Json& level) {
         level["runner"]["ballLenght"] = 1;
         level["ui"]["levelLabel"]["txt"] = "L";
       },
       "hostile.json: runner.ballLenght: no such key (did you mean runner.ballLength?)\n"
       "hostile.json: ui.levelLabel.txt: no such key (did you mean ui.levelLabel.text?)"},
      {"a sound with no synthesiser", [](Json& level) { level["sounds"]["Whistle"] = level["sounds"]["Win"]; },
       "hostile.json: sounds.Whistle: no such key (did you mean sounds.Hit?)"},
      {"a key a million bytes long is shown by its start",
       [](Json& level) { level[std::string(1'000'000, 'k')] = 1; },
       "hostile.json: kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...: no such key "
       "(did you mean runner.look.skin?)"},
      {"a key of another level's roster (level 1 saved, level 3's chaser moved)",
       [](Json& level) { level["chase"]["levels"][2][0]["SightRange"] = 9.5; }, ""},
      {"another level's sight rings switched", [](Json& level) { level["field"]["sightRings"]["levels"][2] = false; }, ""},
      {"a key the game reads again at run time (the turf's height)",
       [](Json& level) { level["field"]["surfaceHeight"] = 2.5; }, ""},
      {"an optional key left out", [](Json& level) { level["cameras"]["event"].erase("blendInSeconds"); }, ""},
  };
  runtime.Preferences().SetInt("LevelNumber", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    Json level = Json::parse(content::EmbeddedLevelJson());
    c.edit(level);
    const engine::Result<> used = content::UseLevelJson(level.dump(), "hostile.json");
    if (std::string(c.refusal).empty()) {
      EXPECT_FALSE(used.HasError()) << used.GetError().message;
    } else {
      ASSERT_TRUE(used.HasError());
      EXPECT_EQ(used.GetError().message, c.refusal);
    }
  }
}

// The units document's rows: what each typed read asked of its key.
TEST_F(TuningFileTest, EveryKeyReadCarriesItsKindRangeAndDefault) {
  const auto asked = content::LevelJsonKeysAsked();
  ASSERT_FALSE(asked.HasError()) << asked.GetError().message;
  const struct {
    const char* key;
    const char* kind;
    const char* range;
    const char* fallback;
  } cases[] = {
      {"cameras.event.blendInSeconds", "number", "0 to 10", ""},
      {"cameras.action.maxFieldOfView", "number", "10 to 170", "110"},
      {"cameras.path.keepsAim", "flag", "true or false", "false"},
      {"cameras.boss.followMin", "[x, y, z]", "each -100000 to 100000", "[-1e+30, -1e+30, -1e+30]"},
      {"layers.Ground", "whole number", "1 to 31", ""},
      {"ui.levelLabel.text", "text", "at most 200 bytes", ""},
      {"path.rayLayers", "list", "at least 1 entry", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const auto use = asked.Value().uses.find(c.key);
    ASSERT_NE(use, asked.Value().uses.end());
    EXPECT_EQ(use->second.kind, c.kind);
    EXPECT_EQ(use->second.range, c.range);
    EXPECT_EQ(use->second.fallback, c.fallback);
  }
}

TEST_F(TuningFileTest, TheShippedFileIsAllReadAndATypoIsRefusedAlikeOnEveryLevel) {
  for (int saved = 1; saved <= 3; ++saved) {
    SCOPED_TRACE(saved);
    runtime.Preferences().SetInt("LevelNumber", saved);
    const engine::Result<> shipped = content::UseLevelJson(std::string(content::EmbeddedLevelJson()), "level.json");
    EXPECT_FALSE(shipped.HasError()) << shipped.GetError().message;
    const engine::Result<> typo = UseWith("/tiles/gradeint", 1);
    ASSERT_TRUE(typo.HasError());
    EXPECT_EQ(typo.GetError().message, "hostile.json: tiles.gradeint: no such key (did you mean tiles.gradient?)");
  }
}

TEST_F(TuningFileTest, HostileValuesAreRefusedWithOneLineNamingTheKey) {
  const struct {
    const char* pointer;
    Json value;
    const char* message;
  } cases[] = {
      // Finite as doubles, infinite as floats: the runner started both on and off his route.
      {"/runner/start", {0, 1e300, -7}, "key \"runner.start\" must be 3 numbers [x, y, z], each from -100000 to 100000"},
      {"/cameras/path/followOffset", {0, 1e300, -34}, "key \"cameras.path.followOffset\" must be 3 numbers"},
      {"/runner/start", {0, 1e39, -7}, "key \"runner.start\""},
      // Converted to int before its range check once (undefined behaviour).
      {"/field/turf/texels", {1e30, 256}, "key \"field.turf.texels\" must be 2 numbers [x, y], each from 16 to 2048"},
      {"/field/turf/texels", {8, 256}, "key \"field.turf.texels\""},
      // No layer to draw on: the game could not be played.
      {"/path/rayLayers", Json::array(), "key \"path.rayLayers\" must be a list of at least 1 entry"},
      {"/path/rayLayers", nullptr, "key \"path.rayLayers\" must be a list of at least 1 entry"},
      {"/field/apron/nearZ", -3e38, "key \"field.apron.nearZ\" must be a number from -100000 to 100000"},
      {"/field/apron/farZ", 3e38, "key \"field.apron.farZ\""},
      {"/ui/referenceResolution", {0, 0}, "key \"ui.referenceResolution\" must be 2 numbers [x, y], each from 1 to 8192"},
      {"/ui/referenceResolution", {-390, 844}, "key \"ui.referenceResolution\""},
      {"/ui/pathErrorMessage", std::string(1'000'000, 'A'), "key \"ui.pathErrorMessage\" must be a text of at most 200"},
      {"/ui/levelLabel/text", std::string(201, 'L'), "key \"ui.levelLabel.text\" must be a text of at most 200"},
      {"/field/turf/light", {99, 0.5, 0.5}, "key \"field.turf.light\" must be a colour"},
      {"/tiles/gradient", {{0.0, 99, 0.8, 0.35}, {1.0, 1.0, 0.7, 0.05}}, "key \"tiles.gradient\" must be a list of"},
      {"/tiles/gradient", {{1.0, 0.3, 0.8, 0.35}, {0.0, 1.0, 0.7, 0.05}}, "times from 0 to 1 in order"},
      {"/tiles/gradient", {{0.0, 0.3, 0.8, 0.35}, {2.0, 1.0, 0.7, 0.05}}, "key \"tiles.gradient\""},
      // Two names on one number: the first one's layer was lost ("layers.Ground is missing").
      {"/layers/Border", 8, "key \"layers.Ground\" gives the number 8 that \"Border\" already has"},
      {"/field/sections", 18446744073709551615ull, "key \"field.sections\" must be a whole number from 1 to 8"},
      {"/layers/Tiles\nGround", 12, "key \"layers.Tiles\\nGround\" gives the number 12 that \"Tiles\""},
      // Layer 0 is the scene's "Default", which meets everything: a level built on it cannot be won.
      {"/layers/Ground", 0, "key \"layers.Ground\" must be a whole number from 1 to 31"},
      {"/layers/PlayerChar", 0, "key \"layers.PlayerChar\" must be a whole number from 1 to 31"},
      {"/layers/Border", 0, "key \"layers.Border\" must be a whole number from 1 to 31"},
      // Names the file gives, quoted back escaped: a newline, an escape code or a NUL in them
      // neither splits the message nor reaches the terminal raw nor cuts the message short.
      {"/finalHit/scaleUpType", "Out\nBack", "key \"finalHit.scaleUpType\" names no ease: \"Out\\nBack\""},
      {"/physics/apart", Json::array({Json::array({"PlayerChar", "Bo\x1bss"})}), "key \"physics.apart\" names \"Bo\\u001bss\", which is not a layer"},
      {"/physics/meetOnly/Bor\nder", Json::array(), "key \"physics.meetOnly.Bor\\nder\" names \"Bor\\nder\""},
      {"/physics/meetOnly/Border", {std::string("Player\0Char", 11)}, "names \"Player\\u0000Char\", which is not"},
      {"/stadium/crowd/jumpCurves/jump\nhigh", {{0, 1}, {1, 0}}, "key \"stadium.crowd.jumpCurves.jump\\nhigh\" must start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    const engine::Result<> used = UseWith(c.pointer, c.value);
    ASSERT_TRUE(used.HasError()) << c.value.dump().substr(0, 80);
    const std::string& message = used.GetError().message;
    EXPECT_EQ(message.rfind("hostile.json: ", 0), 0u) << message.substr(0, 200);
    EXPECT_NE(message.find(c.message), std::string::npos) << message.substr(0, 200);
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    EXPECT_LT(message.size(), 300u) << "the message quotes no input at length";
  }
}

TEST_F(TuningFileTest, DocumentedMinimumsAreTakenExactlyAsWritten) {
  // Each limit is a decimal no float holds: compared as floats, each was refused.
  const struct {
    const char* pointer;
    double value;
  } cases[] = {
      {"/sounds/Ambient/pitch", 0.1},
      {"/runner/collider/radius", 0.05},
      {"/runner/collider/height", 0.2},
      {"/runner/ballLength", 0.1},
      {"/field/numbers/size", 0.1},
      {"/field/highlights/startDepth", 0.1},
      {"/field/farTouchdownScaleX", 0.1},
      {"/field/apron/nearZ", -100000},
  };
  for (const auto& c : cases) {
    const engine::Result<> used = UseWith(c.pointer, c.value);
    EXPECT_FALSE(used.HasError()) << c.pointer << " = " << c.value << ": " << used.GetError().message;
  }
  // And just below one of them, still refused.
  EXPECT_TRUE(UseWith("/sounds/Ambient/pitch", 0.0999999).HasError());
}

TEST_F(TuningFileTest, AFileNestedTooDeepIsRefusedBeforeItIsBuilt) {
  std::string text = R"({"layers": )";
  text.append(50000, '[');
  text.append(50000, ']');
  text += "}";
  const engine::Result<> used = content::UseLevelJson(text, "deep.json");
  ASSERT_TRUE(used.HasError());
  EXPECT_EQ(used.GetError().message, "deep.json: arrays and objects nested deeper than 16");
}

TEST_F(TuningFileTest, AFileWithMoreAfterItOrAKeyTwiceIsRefused) {
  const std::string level(content::EmbeddedLevelJson());
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {level + std::string(1, '\0') + "garbage", "hostile.json: not valid JSON (a NUL byte at byte "},
      {"{\"layers\": {}, " + level.substr(level.find('{') + 1), "hostile.json: not valid JSON here: key \"layers\" appears twice"},
  };
  for (const auto& c : cases) {
    const engine::Result<> used = content::UseLevelJson(c.text, "hostile.json");
    ASSERT_TRUE(used.HasError());
    EXPECT_NE(used.GetError().message.find(c.message), std::string::npos) << used.GetError().message;
  }
}

}  // namespace
