/*
 * Tests the player that turns a touch script into one list of touches per frame. The fixture
 * parses a JSON script, gives the player a made-up world of lambdas and asks for frame after frame
 * at times it counts itself, so no window, scene or real clock takes part. The player hands back
 * touches until it reports the end or a failure. Tests emit events on the shared bus between two
 * frames, where a running game would.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/ScriptPlayer.h"
#include "app/TouchScript.h"

namespace app {
namespace {

using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

// A field seen from straight above: world (x, z) lands on pixel (200 + 10x, 400 + 10z).
class ScriptPlayerTest : public ::testing::Test {
 protected:
  std::unique_ptr<ScriptPlayer> Play(std::string_view json) {
    auto parsed = ParseTouchScript(json, "test.json");
    if (parsed.HasError()) ADD_FAILURE() << parsed.GetError().message;
    ScriptWorld world;
    // The lambdas read the fixture's members when called, so a test can move a target after Play
    // and the player sees the new place on its next frame.
    world.project = [this](Vec3 p) -> std::optional<Vec2> {
      if (!hasCamera) return std::nullopt;
      projectedHeights.push_back(p.y);
      return Vec2(200.0f + 10.0f * p.x, 400.0f + 10.0f * p.z);
    };
    world.findTarget = [this](std::string_view name) -> std::optional<Vec3> {
      const auto found = targets.find(std::string(name));
      if (found == targets.end()) return std::nullopt;
      return found->second;
    };
    world.screenSize = [] { return Vec2(390.0f, 844.0f); };
    world.fieldSurfaceY = 2.0f;
    // Each new player starts from time zero, for tests that play several scripts. The event bus,
    // the targets and `failure` carry over.
    frame = 0;
    return std::make_unique<ScriptPlayer>(std::move(parsed).Value(), std::move(world), events);
  }

  // Runs frames until the script ends or fails; returns every frame's touches.
  std::vector<std::vector<engine::Touch>> RunToEnd(ScriptPlayer& player, int limit = 10000) {
    std::vector<std::vector<engine::Touch>> frames;
    for (int i = 0; i < limit; ++i) {
      // Counts up first, so the first frame is at 1/60 s. The count lives in the fixture, which
      // lets RunToEnd take over where Step left off.
      auto next = player.NextFrame(++frame * kFrame);
      if (std::holds_alternative<ScriptFinished>(next)) return frames;
      if (auto* failed = std::get_if<ScriptFailed>(&next)) {
        failure = failed->message;
        return frames;
      }
      frames.push_back(std::get<std::vector<engine::Touch>>(next));
    }
    ADD_FAILURE() << "the script did not end";
    return frames;
  }

  // Takes a single frame, for tests that act between frames. A script that has ended or failed is
  // a test failure here; otherwise an empty result means no touch in that frame.
  std::vector<engine::Touch> Step(ScriptPlayer& player) {
    auto next = player.NextFrame(++frame * kFrame);
    auto* touches = std::get_if<std::vector<engine::Touch>>(&next);
    if (!touches) {
      ADD_FAILURE() << "expected a frame of touches";
      return {};
    }
    return *touches;
  }

  engine::EventBus events;  // the game's events the player waits for
  bool hasCamera = true;
  std::map<std::string, Vec3> targets;
  std::vector<float> projectedHeights;
  std::string failure;
  long frame = 0;
};

TEST_F(ScriptPlayerTest, DrawGoesDownOnTheFirstPointMovesEvenlyOncePerFrameAndLiftsOnTheLast) {
  auto player = Play(R"({"steps": [{"draw": [[0, 0], [5, 0], [10, 0]], "seconds": 0.5}]})");
  const auto frames = RunToEnd(*player);
  ASSERT_EQ(frames.size(), 32u) << "began, 30 moved samples (0.5 s at 60 a second), ended";
  for (const auto& touches : frames) {
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 0);
  }
  EXPECT_EQ(frames.front()[0].phase, TouchPhase::Began);
  EXPECT_EQ(frames.front()[0].position, Vec2(200.0f, 400.0f));
  // The 100 pixels are shared out by time: sample 15 of 30 is at 250. Sample 30 already stands on
  // the last point, where the lift follows.
  for (std::size_t k = 1; k <= 30; ++k) {
    const engine::Touch& moved = frames[k][0];
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_NEAR(moved.position.x, 200.0f + 100.0f * static_cast<float>(k) / 30.0f, 1e-3f) << "sample " << k;
    EXPECT_NEAR(moved.deltaPosition.x, 100.0f / 30.0f, 1e-3f);
  }
  EXPECT_EQ(frames.back()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(frames.back()[0].position, Vec2(300.0f, 400.0f));
  for (float y : projectedHeights) EXPECT_EQ(y, 2.0f) << "route points lie on the field's surface";
}

TEST_F(ScriptPlayerTest, NamedRoutePointsAreLookedUpEveryFrameOnTheFieldSurface) {
  // Only x and z count: the runner's height of 2.9 gives way to the surface's 2.0, and (1, -3)
  // lands on pixel (210, 370).
  targets["runner"] = Vec3(1.0f, 2.9f, -3.0f);
  targets["touchdown"] = Vec3(0.0f, 2.0f, 30.0f);
  auto player = Play(R"({"steps": [{"draw": ["runner", "touchdown"], "seconds": 0.1}]})");
  EXPECT_EQ(Step(*player)[0].position, Vec2(210.0f, 370.0f));
  targets["touchdown"] = Vec3(0.0f, 2.0f, 20.0f);  // the zone moved while the finger was down
  const auto rest = RunToEnd(*player);
  // z = 20 gives 400 + 200 = 600; a target remembered from the first frame would have given 700.
  EXPECT_EQ(rest.back()[0].position, Vec2(200.0f, 600.0f));
  for (float y : projectedHeights) EXPECT_EQ(y, 2.0f);
}

TEST_F(ScriptPlayerTest, StepsThatCannotRunFailWithALineNamingTheStep) {
  struct Case {
    const char* script;
    bool camera;
    const char* message;
  } cases[] = {
      {R"({"steps": [{"tap": []}, {"draw": ["touchdown"]}]})", true,
       "script step 2 (draw): the route point \"touchdown\" is not in the scene"},
      {R"({"steps": [{"draw": [[0, 0]]}]})", false, "script step 1 (draw): the scene has no main camera"},
      {R"({"steps": [{"waitFor": "Goal", "timeout": 0.5}]})", true,
       "script step 1 (waitFor): no event \"Goal\" came within 0.5 s"},
      // A newline in the name once split the line in two; the fields print as JSON.
      {R"({"steps": [{"waitFor": "Go\nal", "where": {"side\t": "a\nb"}, "timeout": 0.1}]})", true,
       "no event \"Go\\nal\" where {\"side\\t\":\"a\\nb\"} came within 0.1 s"},
  };
  for (const Case& c : cases) {
    hasCamera = c.camera;
    // Play does not clear the message, so one left by the case before could pass for this one's.
    failure.clear();
    auto player = Play(c.script);
    RunToEnd(*player);
    EXPECT_NE(failure.find(c.message), std::string::npos) << c.script << "\n  gave: " << failure;
    EXPECT_EQ(failure.find('\n'), std::string::npos) << failure;
  }
}

TEST_F(ScriptPlayerTest, WaitForMatchesOnlyEventsWithTheGivenFieldsAfterTheStepBegan) {
  auto player = Play(R"({"steps": [{"wait": 0.05}, {"waitFor": "Goal", "where": {"team": 2}}, {"tap": [10, 20]}]})");
  events.Emit("Goal", {{"team", 2}});  // during the wait: too early to count
  // The wait takes only the first few of these ten frames. The rest are spent in waitFor, which
  // shows that the early Goal was not remembered.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Step(*player).empty());
  events.Emit("Goal", {{"team", 1}});
  EXPECT_TRUE(Step(*player).empty()) << "the wrong team does not count";
  // `yards` is not in the script's `where`: fields beyond those asked for do not spoil a match.
  events.Emit("Goal", {{"team", 2}, {"yards", 40}});
  const auto tap = Step(*player);
  ASSERT_EQ(tap.size(), 1u) << "the next step starts in the frame after the event";
  EXPECT_EQ(tap[0].phase, TouchPhase::Began);
  EXPECT_EQ(tap[0].position, Vec2(10.0f, 20.0f));
}

TEST_F(ScriptPlayerTest, AWaitForAfterAStrokeSeesWhatTheStrokesLastFrameCaused) {
  auto player = Play(R"({"steps": [{"tap": []}, {"waitFor": "Lifted"}]})");
  EXPECT_EQ(Step(*player)[0].phase, TouchPhase::Began);
  EXPECT_EQ(Step(*player)[0].phase, TouchPhase::Ended);
  events.Emit("Lifted");  // the game reacts while running the lift's frame
  // Called directly, since Step expects touches. The player must already be listening once the
  // lift's frame is handed out, or it would miss the event and go on waiting.
  EXPECT_TRUE(std::holds_alternative<ScriptFinished>(player->NextFrame(++frame * kFrame)));
}

TEST_F(ScriptPlayerTest, WaitHoldsTheFingerOffForItsSecondsOfRealTime) {
  auto player = Play(R"({"steps": [{"wait": 0.5}, {"tap": []}]})");
  const auto frames = RunToEnd(*player);
  // 29 empty frames, then the tap's down and up. Frame 30 is at 30/60 = 0.5 s, when the wait is
  // over, so the tap begins in that same frame.
  ASSERT_EQ(frames.size(), 31u);
  for (int i = 0; i < 29; ++i) EXPECT_TRUE(frames[i].empty()) << "frame " << i + 1;
  EXPECT_EQ(frames[29][0].phase, TouchPhase::Began) << "the tap lands 0.5 s after the start";
  EXPECT_EQ(frames[29][0].position, Vec2(195.0f, 422.0f)) << "a tap without a point hits the centre";
}

TEST_F(ScriptPlayerTest, SwipesRunStraightFromTheScreenCentre) {
  const struct {
    const char* direction;
    Vec2 end;
  } cases[] = {{"up", {195.0f, 572.0f}}, {"down", {195.0f, 272.0f}}, {"left", {45.0f, 422.0f}}, {"right", {345.0f, 422.0f}}};
  // Each end lies 150 pixels from the centre with y growing upwards, so up ends at 422 + 150 =
  // 572.
  for (const auto& c : cases) {
    auto player = Play(std::string(R"({"steps": [{"swipe": ")") + c.direction + R"("}]})");
    const auto frames = RunToEnd(*player);
    ASSERT_EQ(frames.size(), 11u) << "began, 9 moved samples over 0.15 s, ended";
    EXPECT_EQ(frames.front()[0].position, Vec2(195.0f, 422.0f)) << c.direction;
    EXPECT_NEAR(frames.back()[0].position.x, c.end.x, 1e-3f) << c.direction;
    EXPECT_NEAR(frames.back()[0].position.y, c.end.y, 1e-3f) << c.direction;
  }
}

TEST_F(ScriptPlayerTest, RawTouchesCarryTheirPhaseAndTheMoveSinceTheLastRecord) {
  auto player = Play(R"({"steps": [
      {"touch": {"phase": "began", "x": 100, "y": 100}},
      {"touch": {"phase": "stationary", "x": 100, "y": 100}},
      {"touch": {"phase": "moved", "x": 130, "y": 90}},
      {"touch": {"phase": "cancelled", "x": 130, "y": 90}}]})");
  const auto frames = RunToEnd(*player);
  // One record makes one frame. The third goes from (100, 100) to (130, 90), hence its delta of
  // (30, -10).
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1][0].phase, TouchPhase::Stationary);
  EXPECT_EQ(frames[2][0].phase, TouchPhase::Moved);
  EXPECT_EQ(frames[2][0].deltaPosition, Vec2(30.0f, -10.0f));
  EXPECT_EQ(frames[3][0].phase, TouchPhase::Cancelled);
}

}  // namespace
}  // namespace app
