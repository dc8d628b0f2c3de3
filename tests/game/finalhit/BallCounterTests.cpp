// The HUD's ball counter on the real level: each ball the runner collects counts, pops a "+1"
// and plays its sound, also those past the ball's size cap and those taken in a frozen game.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIText.h"
#include "game/finalhit/BallCounter.h"
#include "game/finalhit/BallScaler.h"
#include "support/LevelFixture.h"

namespace {

class BallCounterTest : public testing_support::LevelFixture {
 protected:
  BallCounterTest() : LevelFixture(3) { StepFrames(1); }

  BallCounter& Counter() { return *scene().FindObjectOfType<BallCounter>(); }
  float PopAlpha() { return Counter().pop->alpha; }
  std::size_t PickupSounds() {
    std::size_t count = 0;
    for (const nlohmann::json& sound : Events("Sound")) count += sound["name"] == BallCounter::kPickupSound;
    return count;
  }
};

TEST_F(BallCounterTest, EachBallCountsPopsAPlusOneThatFadesAndSoundsAlsoPastTheCap) {
  ASSERT_NE(scene().FindObjectOfType<BallCounter>(), nullptr);
  EXPECT_EQ(Counter().count->text, "0");
  EXPECT_EQ(PopAlpha(), 0.0f) << "no +1 before a pickup";

  BallScaler::Instance()->ScaleUp();
  StepFrames(1);
  EXPECT_EQ(Counter().count->text, "1");
  EXPECT_EQ(PopAlpha(), 1.0f) << "the +1 pops up";
  EXPECT_EQ(PickupSounds(), 1u);
  StepSeconds(1.0f);
  EXPECT_EQ(PopAlpha(), 0.0f) << "and fades away";

  // Twelve balls on level 3: the ball stops growing at the seventh, the count goes on.
  for (int i = 0; i < 11; ++i) {
    BallScaler::Instance()->ScaleUp();
    StepFrames(3);
  }
  EXPECT_EQ(Counter().count->text, "12");
  EXPECT_FLOAT_EQ(BallScaler::Instance()->currentScaleMagnitude, 9.4f);
  EXPECT_EQ(PickupSounds(), 12u);
  EXPECT_EQ(PopAlpha(), 1.0f) << "a pickup during a fade shows the +1 whole again";
}

TEST_F(BallCounterTest, ABallTakenInAFrozenGamePopsInRealTime) {
  runtime.clock.SetTimeScale(0.0f);
  BallScaler::Instance()->ScaleUp();
  StepFrames(1);
  EXPECT_EQ(Counter().count->text, "1");
  EXPECT_EQ(PopAlpha(), 1.0f);
  StepSeconds(1.0f);
  EXPECT_EQ(PopAlpha(), 0.0f) << "the pop ran its course while the game stood still";
}

}  // namespace
