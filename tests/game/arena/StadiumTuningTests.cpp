// The stadium's part of the level tuning file read as a hostile copy would be: each case changes
// one value and hands the file to the game as --content does.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelScene.h"
#include "engine/core/Runtime.h"

namespace {

using Json = nlohmann::json;

TEST(StadiumTuning, HostileStadiumValuesAreRefusedWithOneLineNamingTheKey) {
  engine::Runtime runtime;
  const struct {
    const char* pointer;
    Json value;
    const char* message;
  } cases[] = {
      // A jump that starts or ends off the rows' rest height would leave the crowd floating.
      {"/stadium/crowd/jumpCurves/leap", {{0, 0.5}, {10, 0}}, "key \"stadium.crowd.jumpCurves.leap\" must start and end at 0"},
      {"/stadium/crowd/jumpCurves", Json::object(), "key \"stadium.crowd.jumpCurves\" must name at least one curve"},
      {"/stadium/crowd/jumpSpeed", {0, 5}, "key \"stadium.crowd.jumpSpeed\""},
      {"/stadium/spectators/skinColors", Json::array(), "key \"stadium.spectators.skinColors\" must be a list"},
      {"/stadium/spectators/skinColors", {{"pale", 0.8, 0.7}}, "key \"stadium.spectators.skinColors\""},
      {"/stadium/front/sideSpace", 0, "key \"stadium.front.sideSpace\""},
      {"/stadium/vfx/speed/lifetime", {0.5, 0.2}, "key \"stadium.vfx.speed.lifetime\" must be [low, high]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    Json level = Json::parse(content::EmbeddedLevelJson());
    level[Json::json_pointer(c.pointer)] = c.value;
    const engine::Result<> used = content::UseLevelJson(level.dump(), "hostile.json");
    ASSERT_TRUE(used.HasError());
    EXPECT_EQ(used.GetError().message.rfind("hostile.json: ", 0), 0u) << used.GetError().message;
    EXPECT_NE(used.GetError().message.find(c.message), std::string::npos) << used.GetError().message;
  }
}

}  // namespace
