// The win panel's coins and the pool of flying gems.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/finalhit/UIGemPooling.h"
#include "game/finalhit/UIResultVFX.h"
#include "support/SceneFixture.h"

namespace {

// Runs two reward displays in small hand-built scenes, stepping the clock by hand. The coin test
// calls UIResultVFX directly, reads the texts back after each call, and checks the fade and scale
// once time has passed. The gem test empties a UIGemPooling queue, then counts arrivals and idle
// gems under a stopped and a running clock.
class RewardTest : public testing_support::SceneFixture {};

// The coins keep their own text, the first in the display; the multiplier that earned them
// stands beside them.
TEST_F(RewardTest, TheCoinDisplayShowsAHundredPerMultiplierBesideTheMultiplierAndPopsIn) {
  engine::GameObject* coins = scene().CreateObject("CollectedCoins");
  coins->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
  coins->transform().localScale = engine::Vec3(0.5f);
  // No field hands this text to the component, so it must be created before Multiplier to come
  // first among the texts under CollectedCoins.
  auto* text = scene().CreateObject("Amount", &coins->transform())->AddComponent<engine::UIText>();
  auto* multiplier = scene().CreateObject("Multiplier", &coins->transform())->AddComponent<engine::UIText>();
  engine::GameObject* holder = scene().CreateObject("UI");
  // The holder stays inactive while the fields are filled, so whatever the component does on
  // activation finds both references set.
  holder->SetActive(false);
  auto* vfx = holder->AddComponent<UIResultVFX>();
  vfx->CollectedCoins = coins;
  vfx->multiplierText = multiplier;
  holder->SetActive(true);

  struct Shown {
    int mult;
    const char* coins;
    const char* multiplier;
  };
  // Each call replaces the texts instead of adding to them: 7 right after 1 must give "700", not
  // "800".
  for (const Shown shown : {Shown{1, "100", "\u00D71"}, Shown{7, "700", "\u00D77"}, Shown{70, "7000", "\u00D770"}}) {
    vfx->ShowCollectedCoins(shown.mult);
    EXPECT_EQ(text->text, shown.coins);
    EXPECT_EQ(multiplier->text, shown.multiplier);
  }
  StepSeconds(0.4f);
  EXPECT_NEAR(coins->GetComponent<engine::CanvasGroup>()->alpha, 1.0f, 1e-4f);
  EXPECT_NEAR(coins->transform().localScale.x, 1.0f, 1e-4f);
}

TEST_F(RewardTest, EveryGemFliesOnceAndReturnsToTheBackOfTheQueue) {
  engine::GameObject* camera = scene().CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<engine::Camera>();
  engine::GameObject* canvas = scene().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* pool = scene().CreateObject("Gems", &canvas->transform());
  pool->AddComponent<engine::RectTransform>()->Stretch();
  for (int i = 0; i < 5; ++i) {
    engine::GameObject* gem = scene().CreateObject("Gem" + std::to_string(i), &pool->transform());
    gem->AddComponent<engine::RectTransform>()->sizeDelta = {20, 20};
    gem->SetActive(false);
  }
  auto* gems = pool->AddComponent<UIGemPooling>();
  StepFrames(1);
  ASSERT_EQ(gems->IdleGemCount(), 5u);

  int arrived = 0;
  for (int i = 0; i < 5; ++i) gems->DequeueGem({0, 0, 10}, [&] { ++arrived; });
  EXPECT_EQ(gems->IdleGemCount(), 0u);
  for (engine::Transform* gem : pool->transform().Children()) EXPECT_TRUE(gem->gameObject().ActiveSelf());
  gems->DequeueGem({0, 0, 10}, [&] { ++arrived; });  // none idle: dropped, no crash

  // The flights run on game time: a whole second stepped at scale 0 moves nothing, while 0.4 s at
  // scale 1 is enough to land them.
  runtime.clock.SetTimeScale(0.0f);
  StepSeconds(1.0f);
  EXPECT_EQ(arrived, 0) << "a frozen game holds the gems";
  runtime.clock.SetTimeScale(1.0f);
  StepSeconds(0.4f);
  // Five, not six: the request made on the empty queue lost its callback too.
  EXPECT_EQ(arrived, 5);
  EXPECT_EQ(gems->IdleGemCount(), 5u);
  for (engine::Transform* gem : pool->transform().Children()) EXPECT_FALSE(gem->gameObject().ActiveSelf());
}

}  // namespace
