// Polylines as the route recorder and the trails use them: points in world or local space, and
// the list operations that grow, shrink and rewrite them.
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/render/LineRenderer.h"
#include "support/SceneFixture.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// The tests change the line through its list calls, then read back either the stored points or the
// world positions worked out from them. Each test gets its own fixture, and so begins with a line
// that has no points.
class LineRendererTest : public testing_support::SceneFixture {
 protected:
  LineRenderer* line = Spawn<LineRenderer>("Line");
};

TEST_F(LineRendererTest, WorldSpacePointsIgnoreTheObjectAndLocalOnesFollowIt) {
  line->transform().localPosition = Vec3(10.0f, 0.0f, 0.0f);
  line->transform().localScale = Vec3(2.0f);
  line->SetPositions(std::vector<Vec3>{{0, 0, 0}, {1, 0, 1}});

  line->useWorldSpace = true;
  EXPECT_THAT(line->WorldPositions(), ElementsAre(Vec3(0, 0, 0), Vec3(1, 0, 1)));
  line->useWorldSpace = false;
  // Scale comes before offset: x = 1 becomes 1 * 2 + 10 = 12 and z = 1 becomes 2. The other order
  // would put x at 22.
  EXPECT_THAT(line->WorldPositions(), ElementsAre(Vec3(10, 0, 0), Vec3(12, 0, 2)));
  EXPECT_THAT(line->GetPositions(), ElementsAre(Vec3(0, 0, 0), Vec3(1, 0, 1))) << "stored as given";
}

TEST_F(LineRendererTest, GrowingAppendsAndShrinkingDropsTheNewestPoints) {
  line->AddPosition({1, 0, 0});
  line->SetPositionCount(line->PositionCount() + 1);
  // The new last index exists only after the count has grown, so these two calls cannot be
  // swapped.
  line->SetPosition(line->PositionCount() - 1, {2, 0, 0});
  EXPECT_THAT(line->GetPositions(), ElementsAre(Vec3(1, 0, 0), Vec3(2, 0, 0)));

  // Putting a start point in front, as the route recorder does when a stroke is accepted.
  std::vector<Vec3> withStart{{-1, 0, 0}};
  // The two iterators come from separate GetPositions calls, so both must refer to the same stored
  // list, not to a fresh copy each.
  withStart.insert(withStart.end(), line->GetPositions().begin(), line->GetPositions().end());
  line->SetPositions(withStart);
  EXPECT_THAT(line->GetPositions(), ElementsAre(Vec3(-1, 0, 0), Vec3(1, 0, 0), Vec3(2, 0, 0)));

  line->SetPositionCount(1);
  EXPECT_THAT(line->GetPositions(), ElementsAre(Vec3(-1, 0, 0)));
  line->SetPositionCount(0);
  EXPECT_EQ(line->PositionCount(), 0);
}

TEST_F(LineRendererTest, BadIndicesAndCountsWarnInsteadOfCrashing) {
  int warnings = 0;
  Log::SetSink([&](LogLevel, std::string_view) { ++warnings; });
  line->SetPositionCount(-3);
  line->SetPosition(5, {1, 1, 1});
  const Vec3 missing = line->GetPosition(-1);
  // The sink holds a reference to the local counter, so it has to be removed before the test ends.
  Log::ResetSink();
  EXPECT_EQ(warnings, 3);
  EXPECT_EQ(line->PositionCount(), 0);
  EXPECT_EQ(missing, Vec3(0.0f));
}

TEST_F(LineRendererTest, EveryChangeOfThePointsBumpsTheVersion) {
  auto version = line->Version();
  // Each call also remembers the version it saw, so it reports only what changed since the
  // previous call. Calling it twice after one change would give false the second time.
  const auto bumped = [&] {
    const bool changed = line->Version() != version;
    version = line->Version();
    return changed;
  };
  line->AddPosition({1, 0, 0});
  EXPECT_TRUE(bumped());
  line->SetPosition(0, {2, 0, 0});
  EXPECT_TRUE(bumped());
  line->SetPositionCount(4);
  EXPECT_TRUE(bumped());
  line->SetPositions(std::vector<Vec3>{});
  EXPECT_TRUE(bumped());
}

}  // namespace
