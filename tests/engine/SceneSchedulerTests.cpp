// The scheduler of a scene's later work: routines resumed before the calls that came due, and an
// owner's work handed on whole to the next scene's scheduler.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/SceneScheduler.h"
#include "engine/time/Clock.h"

using namespace engine;
using testing::ElementsAre;

namespace {

/// One clock and the schedulers of this scene and the next; owners are plain tokens whose life
/// the test decides.
class SceneSchedulerTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  Clock clock;
  SceneScheduler scheduler{clock};
  SceneScheduler next{clock};
  std::vector<std::string> log;
  std::shared_ptr<const int> runnerLife = std::make_shared<const int>(0);
  std::shared_ptr<const int> chaserLife = std::make_shared<const int>(0);
  const void* runner = runnerLife.get();
  const void* chaser = chaserLife.get();

  /// Runs `frames` frames: the clock moves on, then the scheduler's step.
  void StepFrames(SceneScheduler& which, int frames) {
    for (int i = 0; i < frames; ++i) {
      clock.BeginFrame(kFrame);
      which.Step();
    }
  }
  Routine Say(std::string word, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    log.push_back(word);
  }
  Routine CallNowAfterAFrame(std::string word) {
    co_await NextFrame{};
    CallAfter(scheduler, runner, runnerLife, 0.0, word);
  }
  void CallAfter(SceneScheduler& which, const void* owner, const std::shared_ptr<const int>& life, double seconds,
                 std::string word) {
    which.Delayed().Schedule(owner, life, clock.Time() + seconds, word, [this, word] { log.push_back(word); });
  }
};

TEST_F(SceneSchedulerTest, AFrameResumesTheRoutinesBeforeItRunsTheCallsThatCameDue) {
  CallAfter(scheduler, runner, runnerLife, 0.0, "call");
  scheduler.Routines().Start(runner, Say("routine", 1));
  StepFrames(scheduler, 1);
  EXPECT_THAT(log, ElementsAre("routine", "call"));

  // A call a routine schedules for now runs in the same step, after it.
  scheduler.Routines().Start(runner, CallNowAfterAFrame("scheduled by the routine"));
  StepFrames(scheduler, 1);
  EXPECT_THAT(log, ElementsAre("routine", "call", "scheduled by the routine"));
}

TEST_F(SceneSchedulerTest, AnOwnersRoutinesAndCallsMoveTogetherAndOthersStay) {
  scheduler.Routines().Start(runner, Say("runner's routine", 2));
  scheduler.Routines().Start(chaser, Say("chaser's routine", 2));
  CallAfter(scheduler, runner, runnerLife, 0.01, "runner's call");
  CallAfter(scheduler, chaser, chaserLife, 0.01, "chaser's call");

  scheduler.MoveOwnerTo(runner, next);
  EXPECT_EQ(scheduler.Routines().CountFor(runner), 0u);
  EXPECT_FALSE(scheduler.Delayed().IsPending(runner));
  EXPECT_EQ(next.Routines().CountFor(runner), 1u);
  EXPECT_TRUE(next.Delayed().IsPending(runner));
  EXPECT_EQ(scheduler.Routines().CountFor(chaser), 1u);

  StepFrames(next, 2);
  EXPECT_THAT(log, ElementsAre("runner's call", "runner's routine")) << "the old scheduler no longer runs them";
  StepFrames(scheduler, 2);
  EXPECT_THAT(log, ElementsAre("runner's call", "runner's routine", "chaser's call", "chaser's routine"));
}

TEST_F(SceneSchedulerTest, AMovedCallStillDiesWithItsOwner) {
  CallAfter(scheduler, runner, runnerLife, 0.5, "too late");
  scheduler.MoveOwnerTo(runner, next);
  runnerLife.reset();
  StepFrames(next, 60);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(next.Delayed().PendingCount(), 0u);
}

}  // namespace
