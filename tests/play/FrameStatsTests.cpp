/*
 * Feeds FrameStats a hundred known frames and checks its percentiles, counts and report lines.
 */
#include <gtest/gtest.h>

#include "app/FrameStats.h"

namespace app {
namespace {

TEST(FrameStats, PercentilesAreNearestRankAndUndrawnFramesStayOutOfTheRenderFigures) {
  FrameStats stats;
  // Added slowest first, so the percentiles cannot rely on arrival order; a render time of 0 marks
  // an undrawn frame.
  for (int ms = 100; ms >= 1; --ms) stats.AddFrame(ms, ms % 2 == 0 ? ms * 10.0 : 0.0);
  EXPECT_EQ(stats.FrameCount(), 100u);
  EXPECT_DOUBLE_EQ(stats.Simulation().p50, 50.0);
  EXPECT_DOUBLE_EQ(stats.Simulation().p99, 99.0);
  EXPECT_DOUBLE_EQ(stats.Simulation().max, 100.0);
  // Drawn: the 50 even frames, 20 .. 1000 ms.
  EXPECT_DOUBLE_EQ(stats.Render().p50, 500.0);
  // 0.99 of 50 is 49.5, rounded up to rank 50.
  EXPECT_DOUBLE_EQ(stats.Render().p99, 1000.0);
  EXPECT_EQ(stats.Report(12.5).front(), "stats: frames 100 (drawn 50)");
  EXPECT_EQ(stats.Report(12.5).back(), "stats: peak resident memory 12.5 MiB");
}

}  // namespace
}  // namespace app
