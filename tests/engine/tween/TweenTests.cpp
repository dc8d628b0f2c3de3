// Scale and alpha tweens: their clocks, their eases, overlapping tweens and the end of their targets.
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Runs scale and alpha tweens by stepping frames of fixed length and reads the target's value, the
// handle and the completion callback between steps. Holder is an empty component, there so that a
// test can spawn an object and tween its transform. Checks made partway use bounds or a tolerance,
// while those after the end expect the exact target.
struct Holder final : Component {};

class TweenTest : public testing_support::SceneFixture {
 protected:
  // Frames of 1/20 s keep the sums of frame times close to round figures.
  static constexpr float kStep = 0.05f;
  // Adding half before the cast rounds to the nearest frame count, so a quotient just under 6
  // still gives 6 frames for 0.3 s. Use multiples of kStep, since other times are rounded to one.
  void Advance(float seconds) { StepFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }

  Transform& NewTransform(const char* name = "Ball") { return Spawn<Holder>(name)->transform(); }
};

TEST_F(TweenTest, ARealTimeTweenRunsWhileTheGameIsFrozenAndAGameTimeOneWaits) {
  Transform& realTime = NewTransform("RealTime");
  Transform& gameTime = NewTransform("GameTime");
  runtime.clock.SetTimeScale(0.0f);
  TweenScale(realTime, Vec3(2.2f), 0.35f, {.ignoreTimeScale = true});
  TweenScale(gameTime, Vec3(2.2f), 0.35f);
  Advance(0.3f);
  // At 0.3 of 0.35 s the default ease has covered 1 - (1/7)^2, about 0.98, of the way from 1 to
  // 2.2, which is about 2.18.
  EXPECT_GT(realTime.localScale.x, 2.0f);
  EXPECT_LT(realTime.localScale.x, 2.2f);
  Advance(0.1f);
  EXPECT_EQ(realTime.localScale, Vec3(2.2f));
  EXPECT_EQ(gameTime.localScale, Vec3(1.0f));
  // The game-time tween has not moved yet, so it needs its whole 0.35 s from here.
  runtime.clock.SetTimeScale(1.0f);
  Advance(0.4f);
  EXPECT_EQ(gameTime.localScale, Vec3(2.2f));
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuadAndOthersCanBeChosen) {
  struct Case {
    TweenOptions options;
    float valueAtHalfTime;
  };
  const Case cases[] = {
      {{}, 0.75f},
      {{.ease = Ease::Linear}, 0.5f},
      {{.ease = Ease::InQuad}, 0.25f},
  };
  for (const Case& c : cases) {
    Transform& t = NewTransform();
    // Going from 0 to 1 makes the scale equal the eased fraction: at half time 1 - 0.5^2 = 0.75
    // for out-quad, and 0.5^2 = 0.25 for in-quad.
    t.localScale = Vec3(0.0f);
    TweenScale(t, Vec3(1.0f), 1.0f, c.options);
    Advance(0.5f);
    EXPECT_NEAR(t.localScale.y, c.valueAtHalfTime, 1e-3f);
  }
}

TEST_F(TweenTest, OverlappingTweensEndOnTheTargetOfTheLastStarted) {
  Transform& ball = NewTransform();
  TweenScale(ball, Vec3(2.2f), 0.35f, {.ease = Ease::Linear, .ignoreTimeScale = true});
  Advance(0.1f);
  TweenHandle second = TweenScale(ball, Vec3(3.4f), 0.35f, {.ease = Ease::Linear, .ignoreTimeScale = true});
  // The first lands at 0.35 s, but the second, started last, writes after it.
  Advance(0.3f);
  // At 0.4 s the first tween is over and the second is 0.3 s into its 0.35 s, so a value above 2.2
  // can only come from the second.
  EXPECT_TRUE(second.IsActive());
  EXPECT_GT(ball.localScale.x, 2.2f);
  EXPECT_LT(ball.localScale.x, 3.4f);
  Advance(0.1f);
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(ball.localScale, Vec3(3.4f));
}

TEST_F(TweenTest, AlphaTweensFadeACanvasGroupAndReportTheirEndOnce) {
  CanvasGroup* coins = Spawn<CanvasGroup>("Coins");
  coins->alpha = 0.0f;
  int completions = 0;
  TweenHandle fade = TweenAlpha(*coins, 1.0f, 0.3f, {.onComplete = [&] { ++completions; }});
  Advance(0.15f);
  EXPECT_GT(coins->alpha, 0.5f);
  // Runs well past the end at 0.3 s, so a callback that fired on each later frame would push the
  // count above 1.
  Advance(0.5f);
  EXPECT_EQ(coins->alpha, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, AKilledTweenStopsWhereItStandsWithoutCompleting) {
  Transform& t = NewTransform();
  bool completed = false;
  TweenHandle handle = TweenScale(t, Vec3(5.0f), 1.0f, {.onComplete = [&] { completed = true; }});
  Advance(0.5f);
  const Vec3 halfway = t.localScale;
  handle.Kill();
  EXPECT_FALSE(handle.IsActive());
  // Together with the first 0.5 s this exceeds the 1 s duration, so a tween that survived the kill
  // would have reached 5 and completed.
  Advance(1.0f);
  EXPECT_EQ(t.localScale, halfway);
  EXPECT_FALSE(completed);
  EXPECT_EQ(scene().GetSystem<TweenSystem>().ActiveCount(), 0);
}

TEST_F(TweenTest, ATweenDiesWithItsTargetAndWithTheScene) {
  Holder* doomed = Spawn<Holder>("Doomed");
  bool completed = false;
  TweenHandle onDoomed = TweenScale(doomed->transform(), Vec3(3.0f), 1.0f, {.onComplete = [&] { completed = true; }});
  TweenHandle onSurvivor = TweenScale(NewTransform("Survivor"), Vec3(3.0f), 10.0f);
  Advance(0.2f);
  scene().Destroy(&doomed->gameObject());
  // Long enough for the doomed tween to have completed had it lived, yet far short of the
  // survivor's 10 s. The survivor's handle can therefore only go inactive below because of the
  // reload.
  Advance(2.0f);
  EXPECT_FALSE(onDoomed.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_TRUE(onSurvivor.IsActive());

  Reload();
  EXPECT_FALSE(onSurvivor.IsActive());
  EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenTest, AnInstantOrNegativeDurationLandsAtTheNextTweenStage) {
  for (float seconds : {0.0f, -1.0f}) {
    Transform& t = NewTransform();
    TweenScale(t, Vec3(4.0f), seconds);
    StepFrames(1, kStep);
    EXPECT_EQ(t.localScale, Vec3(4.0f)) << seconds;
  }
}

}  // namespace
