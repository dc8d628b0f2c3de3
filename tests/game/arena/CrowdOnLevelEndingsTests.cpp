// The level's endings on the real level scene: the crowd jumps, silently, at a chaser's tackle,
// a second after the boss's, and when the final hit begins.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/arena/VfxManager.h"
#include "game/core/LevelManager.h"
#include "support/LevelFixture.h"

namespace {

class CrowdOnLevelEndingsTest : public testing_support::LevelFixture {
 protected:
  CrowdOnLevelEndingsTest() { StepSeconds(0.5f); }

  int CrowdCheers() const {
    int cheers = 0;
    for (const auto& sound : Events("Sound")) cheers += sound["name"] == "Crowd" ? 1 : 0;
    return cheers;
  }
  /// Whether every row of every stand leaves its rest within the next second.
  bool EveryRowJumps() {
    const auto& rows = VfxManager::Instance()->Spectators();
    std::vector<bool> jumped(rows.size(), false);
    for (int frame = 0; frame < 60; ++frame) {
      StepFrames(1);
      for (std::size_t i = 0; i < rows.size(); ++i) jumped[i] = jumped[i] || (rows[i] && rows[i]->transform().localPosition.y > 0.0f);
    }
    return !rows.empty() && std::find(jumped.begin(), jumped.end(), false) == jumped.end();
  }
};

TEST_F(CrowdOnLevelEndingsTest, AChasersTackleMakesTheWholeCrowdJumpWithoutACheer) {
  const int rows = static_cast<int>(VfxManager::Instance()->Spectators().size());
  EXPECT_GT(rows, 0);
  LevelManager::Instance()->FailLevel(false);
  EXPECT_EQ(Events("Crowd"), (std::vector<nlohmann::json>{{{"reaction", "Event"}, {"rows", rows}}}));
  EXPECT_TRUE(EveryRowJumps());
  EXPECT_EQ(CrowdCheers(), 0);
}

TEST_F(CrowdOnLevelEndingsTest, TheBossesTackleMakesTheCrowdJumpASecondLater) {
  LevelManager::Instance()->FailLevel(true);
  StepSeconds(0.9f);
  EXPECT_TRUE(Events("Crowd").empty());
  StepSeconds(0.2f);
  EXPECT_EQ(Events("Crowd").size(), 1u);
  EXPECT_EQ(CrowdCheers(), 0);
}

TEST_F(CrowdOnLevelEndingsTest, TheFinalHitMakesTheCrowdJump) {
  LevelManager::Instance()->InitFinalHit();
  ASSERT_EQ(Events("Crowd").size(), 1u);
  EXPECT_EQ(Events("Crowd")[0]["reaction"], "Event");
  EXPECT_EQ(CrowdCheers(), 0);
}

}  // namespace
