// Which runtime is current: the newest made, the one a scope names, and after either ends the
// newest one still alive, in whatever order runtimes end; each thread has its own.
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Random.h"

using namespace engine;

namespace {

Runtime* CurrentOrNull() { return Runtime::HasCurrent() ? &Runtime::Current() : nullptr; }

TEST(CurrentRuntime, TheNewestAliveIsCurrentInWhateverOrderRuntimesEnd) {
  ASSERT_EQ(CurrentOrNull(), nullptr);
  auto game = std::make_unique<Runtime>();
  EXPECT_EQ(CurrentOrNull(), game.get());
  auto check = std::make_unique<Runtime>();
  auto other = std::make_unique<Runtime>();
  EXPECT_EQ(CurrentOrNull(), other.get()) << "the newest made";

  check.reset();  // from the middle, not current: nothing changes
  EXPECT_EQ(CurrentOrNull(), other.get());
  other.reset();
  EXPECT_EQ(CurrentOrNull(), game.get()) << "back to the newest still alive";
  auto again = std::make_unique<Runtime>();
  {
    const Runtime::CurrentScope scope = game->MakeCurrent();
    EXPECT_EQ(CurrentOrNull(), game.get());
  }
  EXPECT_EQ(CurrentOrNull(), again.get());
  game.reset();
  again.reset();
  EXPECT_EQ(CurrentOrNull(), nullptr);
}

TEST(CurrentRuntime, AScopeHandsBackOnlyARuntimeThatStillLives) {
  Runtime game;
  auto scratch = std::make_unique<Runtime>();
  auto late = std::make_unique<Runtime>();
  {
    const Runtime::CurrentScope scope = game.MakeCurrent();
    late.reset();  // the one before the scope ends inside it
  }
  EXPECT_EQ(CurrentOrNull(), scratch.get()) << "not the ended one: the newest alive";
  {
    const Runtime::CurrentScope outer = scratch->MakeCurrent();
    const Runtime::CurrentScope inner = game.MakeCurrent();
    scratch.reset();  // the scope's own runtime ends while a scope inside names another
  }
  EXPECT_EQ(CurrentOrNull(), &game);
}

TEST(CurrentRuntime, EachThreadHasItsOwnCurrentRuntime) {
  Runtime main;
  main.random.Seed(7);
  const float expected = [] {
    RandomGenerator copy;
    copy.Seed(7);
    return copy.Value();
  }();
  bool helperSawNone = false;
  bool helperSawItsOwn = false;
  std::thread helper([&] {
    helperSawNone = !Runtime::HasCurrent();
    Runtime own;
    helperSawItsOwn = &Runtime::Current() == &own;
  });
  helper.join();
  EXPECT_TRUE(helperSawNone) << "a new thread starts with no current runtime";
  EXPECT_TRUE(helperSawItsOwn);
  EXPECT_EQ(&Runtime::Current(), &main) << "the helper's runtime never became this thread's";
  EXPECT_EQ(Random::Value(), expected) << "the facades still reach this thread's runtime";
}

}  // namespace
