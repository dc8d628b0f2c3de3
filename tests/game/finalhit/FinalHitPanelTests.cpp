// The final-hit panel of the real HUD: hidden until the touchdown, then the tap prompt and a bar
// that runs out with the 1.65 real seconds the player has, however slow the game runs meanwhile.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelScene.h"
#include "content/Tuning.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/finalhit/FinalBossUI.h"
#include "game/finalhit/FinalHitCountdown.h"
#include "game/path/UIManager.h"
#include "support/LevelFixture.h"

namespace {

class FinalHitPanelTest : public testing_support::LevelFixture {
 protected:
  FinalHitPanelTest()
      : level(nlohmann::json::parse(content::EmbeddedLevelJson())),
        panelTuning(content::Tuning(level, "content/level.json").Child("ui").Child("finalHitPanel")) {
    StepFrames(1);
    panel = UIManager::Instance()->FinalBossPanel.Get();
  }

  FinalHitCountdown& Countdown() { return *panel->GetComponent<FinalHitCountdown>(); }
  float BarWidth() { return Countdown().fill->sizeDelta.x; }
  float FullWidth() {
    const content::Tuning countdown = panelTuning.Child("countdown");
    return countdown.Vec2("size").x - 2.0f * countdown.Float("inset");
  }

  nlohmann::json level;
  content::Tuning panelTuning;
  engine::GameObject* panel = nullptr;
};

TEST_F(FinalHitPanelTest, ItWaitsHiddenWithTheTapPromptTheWindowAndItsCountdown) {
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name, "FinalBossPanel");
  EXPECT_FALSE(panel->ActiveSelf()) << "hidden until the HUD shows it";
  EXPECT_NE(panel->GetComponent<FinalBossUI>(), nullptr);
  ASSERT_NE(panel->GetComponent<FinalHitCountdown>(), nullptr);
  ASSERT_NE(Countdown().prompt.Get(), nullptr);
  const auto* prompt = Countdown().prompt->gameObject().GetComponent<engine::UIText>();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->text, panelTuning.String("title"));
  EXPECT_FLOAT_EQ(Countdown().windowSeconds, FinalBossUI::kTapWindowSeconds) << "the bar and the window agree";
  EXPECT_NEAR(BarWidth(), FullWidth(), 1e-4f);
}

// Shown, the game crawls at a fifth of its speed, but the bar keeps to real time: half gone
// halfway through the window, nearly gone just before its end, and then the window closes and
// the boss comes for the runner. Its colour turns from the full one towards the empty one.
TEST_F(FinalHitPanelTest, TheBarRunsOutWithTheWindowsRealSecondsWhileTheGameCrawls) {
  const engine::Rgba full = panelTuning.Child("countdown").Color("full");
  const engine::Rgba empty = panelTuning.Child("countdown").Color("empty");
  UIManager::Instance()->BringUpFinalBossUIPanel();
  ASSERT_TRUE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), FinalBossUI::kWindowTimeScale);
  EXPECT_NEAR(BarWidth(), FullWidth(), 1e-3f) << "full as the panel shows";

  const double shownAtGameTime = runtime.clock.Time();
  StepFrames(50);  // 0.833 s of real time, a little past the window's middle
  const float share = 1.0f - 50.0f * kFrame / FinalBossUI::kTapWindowSeconds;
  EXPECT_NEAR(Countdown().Remaining(), share, 1e-3f);
  EXPECT_NEAR(BarWidth(), FullWidth() * share, 0.5f);
  EXPECT_NEAR(runtime.clock.Time() - shownAtGameTime, 50.0 * kFrame * FinalBossUI::kWindowTimeScale, 1e-3)
      << "only a fifth of that has passed in the game";
  const engine::Rgba halfway = Countdown().fillImage->color;
  EXPECT_NEAR(halfway.g, engine::Lerp(empty, full, share).g, 1e-3f);
  EXPECT_LT(halfway.g, full.g) << "it warms towards the empty colour";

  StepFrames(47);  // 1.617 s: the last frames of the window
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_LT(BarWidth(), 0.03f * FullWidth());
  EXPECT_TRUE(Events("BossTackle").empty());
  StepFrames(3);
  EXPECT_FALSE(panel->ActiveSelf()) << "the window has closed";
  EXPECT_EQ(Events("BossTackle").size(), 1u);
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.0f);
}

// The prompt beats while the window is open: it swells well past its size and comes back.
TEST_F(FinalHitPanelTest, ThePromptBeatsWhileTheWindowIsOpen) {
  const float beat = panelTuning.Child("countdown").Float("beatScale");
  ASSERT_GT(beat, 0.0f);
  UIManager::Instance()->BringUpFinalBossUIPanel();
  float smallest = 10.0f, largest = 0.0f;
  for (int frame = 0; frame < 90; ++frame) {
    StepFrames(1);
    const float scale = Countdown().prompt->localScale.x;
    smallest = std::min(smallest, scale);
    largest = std::max(largest, scale);
  }
  EXPECT_GT(largest, 1.0f + 0.8f * beat);
  EXPECT_LT(smallest, 1.0f + 0.1f * beat);
}

// A tap ends the window at once: the panel goes, with the bar wherever it had got to.
TEST_F(FinalHitPanelTest, ATapClosesThePanelBeforeTheBarRunsOut) {
  UIManager::Instance()->BringUpFinalBossUIPanel();
  StepFrames(30);
  Tap();
  EXPECT_FALSE(panel->ActiveSelf());
  ASSERT_EQ(Events("FinalHitWindow").size(), 2u);
  EXPECT_TRUE(Events("FinalHitWindow").back()["tapped"].get<bool>());
  EXPECT_GT(BarWidth(), 0.4f * FullWidth());
  EXPECT_TRUE(Events("BossTackle").empty());
}

}  // namespace
