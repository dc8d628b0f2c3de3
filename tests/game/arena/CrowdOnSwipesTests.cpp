// The crowd of the real level-3 stadium (its 128 rows) on the runner's moves: a dodge or a jump
// cheers once and makes every row jump; a burst of speed leaves the crowd as it was.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/arena/EnvWinAnimation.h"
#include "game/arena/VfxManager.h"
#include "support/LevelFixture.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;

class CrowdOnSwipesTest : public testing_support::LevelFixture {
 protected:
  static constexpr Vec2 kCentre{195.0f, 422.0f};

  CrowdOnSwipesTest() : LevelFixture(3) {
    StepFrames(1);
    // A straight route into the far zone (level 3: eight sections), then the run begins.
    std::vector<Vec2> route;
    for (int i = 0; i <= 40; ++i) route.push_back({0.0f, -6.0f + 94.0f * static_cast<float>(i) / 40.0f});
    Stroke(route);
    StepSeconds(2.2f);
  }

  int Cheers() const {
    int cheers = 0;
    for (const auto& sound : Events("Sound")) cheers += sound["name"] == "Crowd" && sound["op"] == "oneshot" ? 1 : 0;
    return cheers;
  }
  /// Down at the centre, one held frame, lift `by` pixels away.
  void Swipe(Vec2 by) {
    StepFrames(1, {Finger(TouchPhase::Began, kCentre)});
    StepFrames(1, {Finger(TouchPhase::Stationary, kCentre)});
    StepFrames(1, {Finger(TouchPhase::Ended, kCentre + by)});
  }
  /// How many rows are off their rest height at some frame of the next `seconds`.
  int RowsThatJump(float seconds) {
    const auto& rows = VfxManager::Instance()->Spectators();
    std::vector<bool> jumped(rows.size(), false);
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
      StepFrames(1);
      for (std::size_t i = 0; i < rows.size(); ++i) jumped[i] = jumped[i] || (rows[i] && rows[i]->transform().localPosition.y > 0.0f);
    }
    return static_cast<int>(std::count(jumped.begin(), jumped.end(), true));
  }
};

struct CheeredMove {
  const char* dir;
  Vec2 by;  // the swipe, pixels
};

class CheeredMoveTest : public CrowdOnSwipesTest, public ::testing::WithParamInterface<CheeredMove> {};

TEST_P(CheeredMoveTest, CheersOnceHoweverManyRowsAndEveryRowJumps) {
  ASSERT_EQ(Events("RunStart").size(), 1u);
  const int rows = static_cast<int>(VfxManager::Instance()->Spectators().size());
  ASSERT_EQ(rows, 128);  // 2 sets x (7 + 7 + 2 stands) x 4 rows
  Swipe(GetParam().by);
  ASSERT_EQ(Events("Command").size(), 1u);
  EXPECT_EQ(Events("Command")[0]["dir"], GetParam().dir);
  EXPECT_EQ(Cheers(), 1);
  EXPECT_EQ(Events("Crowd"), (std::vector<nlohmann::json>{{{"reaction", "Excitement"}, {"rows", rows}}}));
  EXPECT_EQ(RowsThatJump(1.0f), rows);
  EXPECT_EQ(Cheers(), 1);
}

INSTANTIATE_TEST_SUITE_P(DodgesAndTheJump, CheeredMoveTest,
                         ::testing::Values(CheeredMove{"Right", {120.0f, 0.0f}}, CheeredMove{"Left", {-120.0f, 0.0f}},
                                           CheeredMove{"Up", {0.0f, 120.0f}}),
                         [](const ::testing::TestParamInfo<CheeredMove>& info) { return std::string(info.param.dir); });

TEST_F(CrowdOnSwipesTest, ABurstOfSpeedLeavesTheCrowdSeatedAndSilent) {
  Swipe({0.0f, -120.0f});
  ASSERT_EQ(Events("Command").size(), 1u);
  EXPECT_EQ(Events("Command")[0]["dir"], "Down");
  EXPECT_EQ(RowsThatJump(1.0f), 0);
  EXPECT_TRUE(Events("Crowd").empty());
  EXPECT_EQ(Cheers(), 0);
}

}  // namespace
