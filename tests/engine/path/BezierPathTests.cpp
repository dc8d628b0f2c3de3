// The route's smooth path: built from drawn anchors, sampled by distance, held at its ends.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/path/BezierPath.h"
#include "engine/path/PathHolder.h"
#include "engine/path/VertexPath.h"
#include "engine/platform/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Follows a route from anchors to lookups: BezierPath::Create checks the anchors and builds the
// curve, VertexPath::FromBezier samples it at a spacing, and points and rotations are then read by
// distance travelled. PathHolder is tested last, as the owner of both forms. The fixture collects
// warnings while a test runs, so refusals and repaired values can be counted. Many tests share an
// L of 20 units along z and 10 along x, whose expected points can be worked out by hand.
class BezierPathTest : public ::testing::Test {
 protected:
  BezierPathTest() {
    Log::SetSink([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Warning) warnings.emplace_back(text);
    });
  }
  // Runs before the members are destroyed, so the sink, which holds this, cannot write into a
  // vector that is already gone.
  ~BezierPathTest() override { Log::ResetSink(); }

  Runtime runtime;  // whose log the warnings go to

  // Pass anchors that Create accepts, since the curve is read straight out of the optional.
  static VertexPath Sample(const std::vector<Vec3>& anchors, BezierPathSettings settings, float spacing = 0.1f) {
    std::optional<BezierPath> path = BezierPath::Create(anchors, settings);
    EXPECT_TRUE(path.has_value());
    return VertexPath::FromBezier(*path, spacing);
  }

  // Starting at 1 pairs each point with the one before it, so an empty list or a single point
  // gives 0.
  static float PolylineLength(const std::vector<Vec3>& points) {
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) length += glm::length(points[i] - points[i - 1]);
    return length;
  }

  std::vector<std::string> warnings;
};

// The game's own settings for drawn routes.
constexpr BezierPathSettings kRouteSettings{0.01f, 90.0f};

TEST_F(BezierPathTest, TooFewOrBrokenAnchorsBuildNothingAndSaySo) {
  const std::vector<std::vector<Vec3>> cases = {
      {},
      {Vec3(1.0f, 0.0f, 2.0f)},
      {Vec3(0.0f), Vec3(NAN, 0.0f, 1.0f)},
  };
  for (const auto& anchors : cases) {
    // Cleared for each case, so the count of one below belongs to that case's call alone.
    warnings.clear();
    EXPECT_FALSE(BezierPath::Create(anchors, kRouteSettings).has_value()) << anchors.size() << " anchors";
    EXPECT_EQ(warnings.size(), 1u);
  }
}

// Finds the closest point on each segment and keeps the smallest distance. Neighbouring points
// must differ, as the projection divides by the squared segment length; a line of fewer than two
// points gives INFINITY.
float DistanceToPolyline(Vec3 p, const std::vector<Vec3>& line) {
  float nearest = INFINITY;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const Vec3 along = line[i] - line[i - 1];
    // t is how far along the segment p projects, held to its ends. For (1, 0, 25) against the leg
    // from (0, 0, 0) to (0, 0, 20), t is 500 / 400 = 1.25, held to 1; the second leg gives t = 0.1
    // and the nearer distance, 5.
    const float t = Clamp01(glm::dot(p - line[i - 1], along) / glm::dot(along, along));
    nearest = std::min(nearest, glm::length(p - (line[i - 1] + along * t)));
  }
  return nearest;
}

struct FitCase {
  const char* name;
  std::vector<Vec3> anchors;
  float controlLength;
  float lengthTolerance;  // fraction of the polyline's length
  float widestStray;      // world units from the polyline
};

TEST_F(BezierPathTest, ARouteSettingPathHugsThePolylineAndWideHandlesDoNot) {
  const std::vector<Vec3> straight = {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 40)};
  const std::vector<Vec3> lShape = {Vec3(0, 0, 0), Vec3(0, 0, 20), Vec3(10, 0, 20)};
  const std::vector<FitCase> cases = {
      {"straight, route setting", straight, 0.01f, 1e-4f, 1e-4f},
      {"straight, wide handles", straight, 0.4f, 1e-4f, 1e-4f},
      {"L, route setting", lShape, 0.01f, 1e-3f, 0.1f},
  };
  for (const FitCase& c : cases) {
    const VertexPath path = Sample(c.anchors, {c.controlLength, 90.0f});
    const float polyline = PolylineLength(c.anchors);
    // The tolerance scales with the route: the L of 30 units may differ by 0.03, the straight line
    // of 40 by 0.004.
    EXPECT_NEAR(path.Length(), polyline, polyline * c.lengthTolerance) << c.name;
    float stray = 0.0f;
    for (Vec3 v : path.Vertices()) stray = std::max(stray, DistanceToPolyline(v, c.anchors));
    EXPECT_LE(stray, c.widestStray) << c.name;
  }
  // The same corner with wide handles swings well clear of the drawn line.
  const VertexPath wide = Sample(lShape, {0.4f, 90.0f});
  float stray = 0.0f;
  for (Vec3 v : wide.Vertices()) stray = std::max(stray, DistanceToPolyline(v, lShape));
  EXPECT_GT(stray, 1.0f);
}

TEST_F(BezierPathTest, VerticesAreEvenlySpacedAndEndOnTheLastAnchor) {
  const std::vector<Vec3> anchors = {Vec3(0, 0, 0), Vec3(0, 0, 20), Vec3(10, 0, 20)};
  const VertexPath path = Sample(anchors, kRouteSettings, 0.5f);
  const std::span<const float> distances = path.VertexDistances();
  // The last gap is left out because it takes whatever length remains. Writing the bound as i + 1
  // also avoids wrapping below zero on an unsigned size.
  for (std::size_t i = 1; i + 1 < distances.size(); ++i) {
    EXPECT_NEAR(distances[i] - distances[i - 1], 0.5f, 0.01f) << "gap " << i;
  }
  EXPECT_EQ(path.Vertices().front(), anchors.front());
  EXPECT_NEAR(glm::length(path.Vertices().back() - anchors.back()), 0.0f, 1e-5f);
  // A route of nearly 30 units at 0.5 gives about 60 gaps and so 61 vertices, one more or less
  // depending on the rounded corner.
  EXPECT_NEAR(static_cast<float>(path.VertexCount()), path.Length() / 0.5f + 1.0f, 1.0f);
}

TEST_F(BezierPathTest, LookUpsAreHeldAtBothEnds) {
  const std::vector<Vec3> anchors = {Vec3(0, 0, 0), Vec3(0, 0, 20), Vec3(10, 0, 20)};
  const VertexPath path = Sample(anchors, kRouteSettings);
  const Vec3 end = path.PointAtDistance(path.Length());
  EXPECT_NEAR(glm::length(end - anchors.back()), 0.0f, 1e-4f);
  // The smallest step past the end is a rounding-sized overshoot, such as a mover's last frame;
  // INFINITY checks that the distance is held before it is used in arithmetic.
  for (float beyond : {0.001f, 3.0f, 1e6f, INFINITY}) {
    EXPECT_EQ(path.PointAtDistance(path.Length() + beyond), end) << beyond;
    // Compared by angle because q and -q are the same rotation though their components differ.
    EXPECT_LT(AngleBetween(path.RotationAtDistance(path.Length() + beyond), path.RotationAtDistance(path.Length())),
              0.01f);
  }
  EXPECT_EQ(path.PointAtDistance(-5.0f), anchors.front());
  // NaN compares false with both limits, so it needs a defined answer of its own, which is the
  // start of the route.
  EXPECT_EQ(path.PointAtDistance(NAN), anchors.front());
}

TEST_F(BezierPathTest, MidwayPointsLieOnTheRouteAtTheirDistance) {
  const std::vector<Vec3> anchors = {Vec3(0, 0, 0), Vec3(0, 0, 20), Vec3(10, 0, 20)};
  const VertexPath path = Sample(anchors, kRouteSettings);
  // Before the corner at 20 the distance is simply z. Past it the test measures back from the end,
  // since the rounded corner shortens the route slightly: 4 back from (10, 0, 20) is (6, 0, 20).
  EXPECT_NEAR(glm::length(path.PointAtDistance(7.3f) - Vec3(0, 0, 7.3f)), 0.0f, 0.05f);
  // Past the corner the distance still counts along the route.
  EXPECT_NEAR(glm::length(path.PointAtDistance(path.Length() - 4.0f) - Vec3(6, 0, 20)), 0.0f, 0.05f);
}

TEST_F(BezierPathTest, RotationFacesAlongTheRouteWithUpTurnedByTheNormalsAngle) {
  const std::vector<Vec3> anchors = {Vec3(0, 0, 0), Vec3(0, 0, 20), Vec3(10, 0, 20)};
  struct Case {
    float normalsAngle;
    Vec3 expectedUp;
  };
  // Positive angles turn up towards the left of travel: on the +z leg that is -x, on the +x leg +z.
  for (const Case& c : {Case{0.0f, Vec3(0, 1, 0)}, Case{90.0f, Vec3(-1, 0, 0)}}) {
    const VertexPath path = Sample(anchors, {0.01f, c.normalsAngle});
    const Quat onFirstLeg = path.RotationAtDistance(5.0f);
    EXPECT_NEAR(glm::length(Forward(onFirstLeg) - Vec3(0, 0, 1)), 0.0f, 0.01f) << c.normalsAngle;
    EXPECT_NEAR(glm::length(Up(onFirstLeg) - c.expectedUp), 0.0f, 0.01f) << c.normalsAngle;
    // Two units before the end is well clear of the corner, so the heading here is purely that of
    // the +x leg.
    const Quat onSecondLeg = path.RotationAtDistance(path.Length() - 2.0f);
    EXPECT_NEAR(glm::length(Forward(onSecondLeg) - Vec3(1, 0, 0)), 0.0f, 0.01f) << c.normalsAngle;
  }
}

TEST_F(BezierPathTest, BadSpacingIsReplacedWithAWarning) {
  const std::vector<Vec3> anchors = {Vec3(0, 0, 0), Vec3(0, 0, 10)};
  // NaN is listed apart from the others because a plain check for spacing <= 0 would let it
  // through.
  for (float spacing : {0.0f, -1.0f, NAN}) {
    warnings.clear();
    const VertexPath path = Sample(anchors, kRouteSettings, spacing);
    EXPECT_EQ(warnings.size(), 1u) << spacing;
    EXPECT_NEAR(path.Length(), 10.0f, 1e-3f);
  }
}

TEST_F(BezierPathTest, AHolderResamplesEachNewPath) {
  PathHolder holder;
  EXPECT_FALSE(holder.HasPath());
  EXPECT_EQ(holder.Vertices(), nullptr);
  // Set before the path is handed over: 10 units sampled at every 1 make 11 vertices, counting
  // both ends.
  holder.vertexSpacing = 1.0f;
  const std::vector<Vec3> first = {Vec3(0, 0, 0), Vec3(0, 0, 10)};
  holder.SetPath(*BezierPath::Create(first, kRouteSettings));
  EXPECT_EQ(holder.Vertices()->VertexCount(), 11);
  const std::vector<Vec3> second = {Vec3(0, 0, 0), Vec3(0, 0, 40)};
  holder.SetPath(*BezierPath::Create(second, kRouteSettings));
  // Asked from the holder again instead of through a kept pointer, so the answer comes from the
  // samples of the second path.
  EXPECT_NEAR(holder.Vertices()->Length(), 40.0f, 1e-3f);
  EXPECT_EQ(holder.Bezier()->Anchor(1), Vec3(0, 0, 40));
}

}  // namespace
