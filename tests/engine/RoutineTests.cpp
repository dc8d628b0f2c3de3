// Routines and delayed calls against game time, real time and the time scale.
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using namespace engine;

namespace {

// The using declaration makes StartRoutine public, so the tests can start routines from outside
// the component.
class Host final : public Component {
 public:
  using Component::StartRoutine;
};

class RoutineTest : public testing_support::SceneFixture {
 protected:
  Host* host = Spawn<Host>("host");
  int steps = 0;

  // Takes frames + 1 steps in total: CountFrames(3) counts once at its start and once in each of
  // three later frames, and CountFrames(0) ends in its first step without waiting.
  Routine CountFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++steps;
      co_await NextFrame{};
    }
    ++steps;
  }
  // Writes to the caller's variable only once the wait is over, so a start value of -1 that
  // survives means it never ended. The finish is noted in real time, although the wait itself runs
  // on game time.
  Routine AfterScaled(float seconds, double* at) {
    co_await ScaledWait{seconds};
    *at = runtime.clock.Realtime();
  }
  Routine AfterRealtime(float seconds, double* at) {
    co_await RealtimeWait{seconds};
    *at = runtime.clock.Realtime();
  }
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
  host->StartRoutine(CountFrames(3));
  // StartRoutine runs the body up to its first co_await before it returns.
  EXPECT_EQ(steps, 1);
  StepFrames(1);
  EXPECT_EQ(steps, 2);
  // More frames than the routine has steps left, which shows that it stops at 4 and gives up its
  // slot.
  StepFrames(5);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(scene().Scheduler().Routines().CountFor(host), 0u);
}

struct ScaleCase {
  float timeScale;
  double scaledDoneAt;    // real seconds at which a 1 s game-time wait ends; < 0: never
  double realtimeDoneAt;  // real seconds at which a 1 s real-time wait ends
};

class RoutineTimeScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineTimeScaleTest, GameTimeWaitsStretchAndRealTimeWaitsDoNot) {
  const ScaleCase c = GetParam();
  runtime.clock.SetTimeScale(c.timeScale);
  double scaledAt = -1, realAt = -1;
  host->StartRoutine(AfterScaled(1.0f, &scaledAt));
  host->StartRoutine(AfterRealtime(1.0f, &realAt));
  // Longer than the slowest wait that ends, which is 4 s at a scale of 0.25.
  StepSeconds(5.0f);
  if (c.scaledDoneAt < 0) {
    EXPECT_LT(scaledAt, 0);
  } else {
    // A wait can only end on a frame, so the result may be off by one frame of 1/60 s, plus a
    // little for rounding.
    EXPECT_NEAR(scaledAt, c.scaledDoneAt, 1.0 / 60 + 1e-6);
  }
  EXPECT_NEAR(realAt, c.realtimeDoneAt, 1.0 / 60 + 1e-6);
}

// A wait of 1 s game time takes 1 / 0.25 = 4 real seconds at a quarter speed and never ends at
// scale 0, while the real-time wait takes 1 s in each case.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 1.0, 1.0}, ScaleCase{0.25f, 4.0, 1.0},
                                           ScaleCase{0.0f, -1.0, 1.0}));

TEST_F(RoutineTest, AWaitObjectCanBeReused) {
  const ScaledWait twoSeconds{2.0f};
  std::vector<double> marks;
  // The lambda is kept in a local because a coroutine lambda reads its captures through the
  // closure object, which must still exist at every resume. The same holds for the other routine
  // lambdas here.
  auto twice = [&]() -> Routine {
    co_await twoSeconds;
    marks.push_back(runtime.clock.Time());
    // The second wait counts its full 2 s from the end of the first, giving marks at 2 and 4;
    // progress kept in the shared object would break this.
    co_await twoSeconds;
    marks.push_back(runtime.clock.Time());
  };
  host->StartRoutine(twice());
  StepSeconds(5.0f);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_NEAR(marks[0], 2.0, 1e-4);
  EXPECT_NEAR(marks[1], 4.0, 1e-4);
}

TEST_F(RoutineTest, WaitUntilIsTestedEveryFrame) {
  bool open = false;
  bool passed = false;
  auto gate = [&]() -> Routine {
    co_await WaitUntil{[&] { return open; }};
    passed = true;
  };
  host->StartRoutine(gate());
  StepFrames(3);
  EXPECT_FALSE(passed);
  open = true;
  StepFrames(1);
  EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, DisablingDeactivatingOrDestroyingStopsEveryRoutine) {
  enum class How { Disable, Deactivate, Destroy, StopAll };
  for (How how : {How::Disable, How::Deactivate, How::Destroy, How::StopAll}) {
    Host* h = Spawn<Host>("h");
    int ran = 0;
    auto forever = [&]() -> Routine {
      for (;;) {
        ++ran;
        co_await NextFrame{};
      }
    };
    h->StartRoutine(forever());
    h->StartRoutine(forever());
    StepFrames(1);
    // Two routines share the counter: two first steps at the start, then one step each in the
    // frame, makes 4.
    EXPECT_EQ(ran, 4);
    switch (how) {
      case How::Disable: h->SetEnabled(false); break;
      case How::Deactivate: h->gameObject().SetActive(false); break;
      // Destruction takes effect only after the next frame has run, so both routines step once
      // more: 4 + 2 = 6. The other three ways stop them at once.
      case How::Destroy: scene().Destroy(&h->gameObject()); break;
      case How::StopAll: h->StopAllRoutines(); break;
    }
    StepFrames(3);
    EXPECT_EQ(ran, how == How::Destroy ? 6 : 4) << "a destroyed object still runs the frame it was destroyed in";
    EXPECT_EQ(scene().Scheduler().Routines().CountFor(h), 0u);
  }
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndOthers) {
  int after = 0;
  RoutineId victim = host->StartRoutine(CountFrames(100));
  auto stopper = [&]() -> Routine {
    co_await NextFrame{};
    host->StopRoutine(victim);
    host->StopAllRoutines();  // includes this routine: it ends at its next wait
    ++after;
    co_await NextFrame{};
    ++after;
  };
  // Started after the victim, so in the next frame the victim takes its second step before this
  // routine stops it.
  host->StartRoutine(stopper());
  StepFrames(5);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(scene().Scheduler().Routines().CountFor(host), 0u);
  EXPECT_EQ(steps, 2) << "the victim ran its first step and one frame";
}

TEST_F(RoutineTest, RoutinesStartedInsideARoutineEachKeepTheirOwnSlot) {
  // Each step of the outer routine adds slots (and may grow the table) while it runs: every
  // routine must still end in its own slot, the ones that end in their first step at once.
  int outerSteps = 0;
  auto outer = [&]() -> Routine {
    for (int frame = 0; frame < 3; ++frame) {
      ++outerSteps;
      for (int i = 0; i < 20; ++i) {
        // Even i gives CountFrames(0), which is over before StartRoutine returns; odd i gives
        // CountFrames(1), which still holds a slot until the next frame.
        const RoutineId id = host->StartRoutine(CountFrames(i % 2));
        EXPECT_EQ(static_cast<bool>(id), i % 2 == 1) << "a routine that ended in its first step has no id";
      }
      co_await NextFrame{};
    }
  };
  const RoutineId outerId = host->StartRoutine(outer());
  EXPECT_TRUE(outerId);
  EXPECT_EQ(scene().Scheduler().Routines().CountFor(host), 11u) << "the outer one and the ten that wait a frame";
  StepFrames(1);
  EXPECT_EQ(scene().Scheduler().Routines().CountFor(host), 11u) << "the first ten ended, ten more wait";
  // The first of these frames starts the last twenty, the second ends the outer routine and the
  // ten still waiting, and the third is spare.
  StepFrames(3);
  EXPECT_EQ(outerSteps, 3);
  // 3 rounds of 20 first steps make 60, and the 10 per round that waited add 30 second steps.
  EXPECT_EQ(steps, 60 + 30) << "each ran one step more than the frames it waited";
  EXPECT_EQ(scene().Scheduler().Routines().CountFor(host), 0u);
}

TEST_F(RoutineTest, AnInactiveComponentCannotStartRoutines) {
  host->gameObject().SetActive(false);
  // Calling CountFrames only creates the coroutine; its body waits for StartRoutine to run it, so
  // a refused start leaves steps at 0.
  EXPECT_FALSE(host->StartRoutine(CountFrames(1)));
  EXPECT_EQ(steps, 0);
}

TEST_F(RoutineTest, DelayedCallsFollowGameTimeAndDieWithTheirComponent) {
  int restarts = 0;
  host->BindMessage("Restart", [&] { ++restarts; });
  // Of the 2 s, one passes before the freeze and one after it; the 3 s at scale 0 count for
  // nothing.
  host->Invoke("Restart", 2.0f);
  EXPECT_TRUE(host->IsInvoking("Restart"));
  StepSeconds(1.0f);
  runtime.clock.SetTimeScale(0.0f);
  StepSeconds(3.0f);
  EXPECT_EQ(restarts, 0) << "frozen game time holds the call";
  runtime.clock.SetTimeScale(1.0f);
  StepSeconds(1.0f);
  EXPECT_EQ(restarts, 1);

  Host* doomed = Spawn<Host>("doomed");
  int fired = 0;
  doomed->CallAfter(0.5f, [&] { ++fired; });
  scene().Destroy(&doomed->gameObject());
  StepSeconds(1.0f);
  EXPECT_EQ(fired, 0);

  // The last argument names the call, which is how CancelInvoke finds it without a bound message.
  host->CallAfter(0.5f, [&] { ++fired; }, "Later");
  host->CancelInvoke("Later");
  StepSeconds(1.0f);
  EXPECT_EQ(fired, 0);
}

TEST_F(RoutineTest, DelayedCallsDieWithTheScene) {
  int fired = 0;
  host->CallAfter(0.5f, [&] { ++fired; });
  // The host belongs to the scene that ends here, so it must not be used below; the counter is a
  // local of the test and stays valid.
  Reload();
  StepSeconds(1.0f);
  EXPECT_EQ(fired, 0);
}

}  // namespace

TEST(RoutineFrames, AFrameFreedIsTheNextOfItsSizeClass) {
  // Sizes in one class share their free blocks: 120 fits the block freed for 100 and 2000 the one
  // for 2048, but 130 falls in another class than 100.
  const struct {
    std::size_t freed, next;
    bool reused;
  } cases[] = {{100, 100, true}, {100, 120, true}, {100, 130, false}, {2048, 2000, true}};
  for (const auto& c : cases) {
    void* freed = RoutineFrames::Allocate(c.freed);
    // Takes the size given to Allocate, since the size decides which list the block goes back to.
    RoutineFrames::Free(freed, c.freed);
    void* next = RoutineFrames::Allocate(c.next);
    EXPECT_EQ(next == freed, c.reused) << c.freed << " then " << c.next;
    RoutineFrames::Free(next, c.next);
    if (!c.reused) RoutineFrames::Free(RoutineFrames::Allocate(c.freed), c.freed);  // leave the lists as found
  }
}
