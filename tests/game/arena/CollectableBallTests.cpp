// The spare balls: laid out beside the level's chasers at level start, or placed by hand in a
// strip of their own, and spinning in place until collected.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/ObjectTemplate.h"
#include "engine/platform/Log.h"
#include "game/ai/AiBrain.h"
#include "game/ai/AiData.h"
#include "game/arena/BallSpawner.h"
#include "game/arena/CollectableBall.h"
#include "support/SceneFixture.h"

using engine::Vec3;

namespace {

class CollectableBallTest : public testing_support::SceneFixture {
 protected:
  CollectableBallTest() {
    // Gathers the fields of each BallPlaced event, so the tests can compare what was reported with
    // where the balls really stand.
    runtime.events.AddListener([this](std::string_view name, const nlohmann::json& fields) {
      if (name == "BallPlaced") placed.push_back(fields);
    });
    engine::GameObject* manager = scene().CreateObject("LevelManager");
    manager->transform().localPosition = {4.0f, 1.0f, -7.0f};  // balls still go by world height
    // Held inactive while the spawner is added, so that its ballPrefab is set before it wakes.
    manager->SetActive(false);
    spawner = manager->AddComponent<BallSpawner>();
    spawner->ballPrefab = BallTemplate();
    manager->SetActive(true);
  }

  static engine::ObjectTemplate BallTemplate() {
    // The parent is passed on to the new object. This makes the balls children of the spawner,
    // which is what Balls relies on.
    return {"Ball", [](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
              engine::GameObject* ball = scene.CreateObject("Ball", parent);
              ball->tag = "CollectableBall";
              ball->AddComponent<CollectableBall>();
              return *ball;
            }};
  }

  /// A roster of `count` chasers standing 20 units apart at mixed heights, listed in AiData.
  void FieldChasers(int count) {
    for (int i = 0; i < count; ++i) {
      AiBrain* brain = Spawn<AiBrain>("Chaser" + std::to_string(i));
      // The x repeats every three chasers while z grows by 10, so any two are more than 22 units
      // apart. A ball within 3 of one chaser cannot be mistaken for a neighbour's.
      brain->transform().SetPosition({-15.0f + 20.0f * static_cast<float>(i % 3), 2.6f + 0.5f * static_cast<float>(i),
                                      10.0f * static_cast<float>(i)});
      // Entered in the list directly, without SetupAi, so the number of chasers is up to the test.
      AiData::Instance()->aiBrains.emplace_back(brain);
      chasers.push_back(brain);
    }
  }

  /// The balls the spawner has made, in the order it made them.
  std::vector<engine::Transform*> Balls() const { return spawner->transform().Children(); }

  /// A ball placed by hand at `authored`, woken with `manual` set or not.
  CollectableBall* HandPlacedBall(Vec3 authored, bool manual) {
    engine::GameObject* object = scene().CreateObject("Ball");
    object->transform().localPosition = authored;
    // The ball chooses its spot when it wakes, so it is kept inactive until Manual has its value.
    // Setting Manual afterwards would be too late.
    object->SetActive(false);
    auto* ball = object->AddComponent<CollectableBall>();
    ball->Manual = manual;
    object->SetActive(true);
    return ball;
  }

  BallSpawner* spawner = nullptr;
  std::vector<AiBrain*> chasers;
  std::vector<nlohmann::json> placed;
};

TEST_F(CollectableBallTest, LevelTwoPutsSixBallsBesideTheFirstSixChasersOnTheGround) {
  FieldChasers(8);
  spawner->SpawnBalls(2);

  const std::vector<engine::Transform*> balls = Balls();
  ASSERT_EQ(balls.size(), 6u);
  ASSERT_EQ(placed.size(), 6u);
  bool anyScattered = false;
  for (std::size_t i = 0; i < balls.size(); ++i) {
    const Vec3 ball = balls[i]->Position();
    const Vec3 chaser = chasers[i]->transform().Position();
    // The height is fixed in world space: neither the manager's own height of 1 nor the mixed
    // heights of the chasers shows in it.
    EXPECT_EQ(ball.y, 2.1f) << "ball " << i;
    // The distance is measured on the ground only, because ball and chaser stand at different
    // heights. The small margin allows for rounding at the full 3 units.
    EXPECT_LE(std::hypot(ball.x - chaser.x, ball.z - chaser.z), 3.0f + 1e-4f) << "ball " << i << " beside chaser " << i;
    EXPECT_EQ(balls[i]->gameObject().tag, "CollectableBall");
    EXPECT_FLOAT_EQ(placed[i]["x"].get<float>(), ball.x);
    EXPECT_FLOAT_EQ(placed[i]["z"].get<float>(), ball.z);
    anyScattered = anyScattered || std::hypot(ball.x - chaser.x, ball.z - chaser.z) > 0.01f;
  }
  EXPECT_TRUE(anyScattered) << "the balls are scattered, not stacked on the chasers";

  // Of the eight chasers, six were taken from the front of the list, and the remaining two keep
  // their order.
  ASSERT_EQ(spawner->AvailableAiBrains().size(), 2u) << "the last two chasers have none";
  EXPECT_EQ(spawner->AvailableAiBrains()[0].Get(), chasers[6]);
  EXPECT_EQ(spawner->AvailableAiBrains()[1].Get(), chasers[7]);
}

TEST_F(CollectableBallTest, EachLevelFieldsItsOwnNumberOfBalls) {
  struct Case {
    int level;
    std::size_t balls;
  };
  const Case cases[] = {{0, 0}, {1, 3}, {2, 6}, {3, 12}, {4, 0}, {-1, 0}};
  FieldChasers(12);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // All the cases share one manager, so the balls of the previous case must go before the next
    // are counted. The frame below lets the destruction take effect.
    for (engine::Transform* ball : Balls()) scene().Destroy(&ball->gameObject());
    StepFrames(1);
    // A new spawner starts with no chasers taken. It sits on the same object as the first, so
    // Balls still finds what it makes.
    auto* fresh = spawner->gameObject().AddComponent<BallSpawner>();
    fresh->ballPrefab = BallTemplate();
    fresh->SpawnBalls(c.level);
    EXPECT_EQ(Balls().size(), c.balls);
    // Levels without balls still read the roster: with 0 balls all 12 chasers remain available,
    // and with level 3's 12 balls none do.
    EXPECT_EQ(fresh->AvailableAiBrains().size(), 12 - c.balls) << "the whole roster is taken in";
    scene().Destroy(fresh);
  }
}

TEST_F(CollectableBallTest, AShortRosterGivesBallsOnlyToTheChasersThereAreAndSaysSo) {
  std::vector<std::string> warnings;
  // The sink captures the local list by reference, so it is reset right after the spawn, before
  // any assertion can leave the test.
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
  });
  FieldChasers(4);
  // Level 2 wants 6 balls and there are 4 chasers, so 4 are placed and the warning counts the
  // other 2. The shortage is reported once, not once for each ball.
  spawner->SpawnBalls(2);
  engine::Log::ResetSink();

  EXPECT_EQ(Balls().size(), 4u);
  EXPECT_EQ(placed.size(), 4u);
  EXPECT_TRUE(spawner->AvailableAiBrains().empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "level 2 has 4 chasers for 6 balls: 2 balls left out");
}

TEST_F(CollectableBallTest, AFullRosterSpawnsWithoutAWord) {
  int warnings = 0;
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view) { warnings += level == engine::LogLevel::Warning; });
  // Three chasers for level 1's three balls is the smallest roster that is not short, so it must
  // pass without a warning.
  FieldChasers(3);
  spawner->SpawnBalls(1);
  engine::Log::ResetSink();
  EXPECT_EQ(Balls().size(), 3u);
  EXPECT_EQ(warnings, 0);
}

TEST_F(CollectableBallTest, AHandPlacedBallFindsItsOwnSpotInTheStrip) {
  // The authored spot is outside the strip on every axis, so a ball that was not moved would fail
  // the bounds below, and one without Manual can be recognised by it.
  const Vec3 authored{50.0f, 9.0f, 80.0f};
  Vec3 first{0.0f};
  bool spotsDiffer = false;
  // Forty draws give a spot outside the strip a fair chance to appear, and show that the balls do
  // not share one.
  for (int i = 0; i < 40; ++i) {
    const Vec3 spot = HandPlacedBall(authored, true)->transform().Position();
    EXPECT_EQ(spot.y, 2.28f);
    EXPECT_GE(spot.x, -19.0f);
    EXPECT_LE(spot.x, 19.0f);
    EXPECT_GE(spot.z, -59.0f);
    EXPECT_LE(spot.z, -52.0f);
    if (i == 0) first = spot;
    spotsDiffer = spotsDiffer || spot != first;
  }
  EXPECT_TRUE(spotsDiffer) << "each ball draws its own spot";

  EXPECT_EQ(HandPlacedBall(authored, false)->transform().Position(), authored) << "without Manual it stays put";
}

TEST_F(CollectableBallTest, ABallSpinsAboutItsOwnUpOnceEveryOnePointEightGameSeconds) {
  CollectableBall* ball = HandPlacedBall({0, 2, 0}, false);
  // The tilt separates the ball's own up from the world's. A spin about the world's up would carry
  // the ball's up round with it and fail the check below.
  const engine::Quat tilted = engine::EulerToQuat({30.0f, 0.0f, 0.0f});
  ball->transform().localRotation = tilted;
  const Vec3 up = ball->transform().Up();

  // At 1.8 s a turn, 0.9 s is half of one, hence 180 degrees. The second 54 frames complete the
  // turn and bring the angle back to 0.
  StepFrames(54);  // 0.9 s
  EXPECT_NEAR(engine::AngleBetween(ball->transform().Rotation(), tilted), 180.0f, 0.05f);
  EXPECT_NEAR(glm::length(ball->transform().Up() - up), 0.0f, 1e-4f) << "its own up stays where it was";
  StepFrames(54);
  EXPECT_NEAR(engine::AngleBetween(ball->transform().Rotation(), tilted), 0.0f, 0.05f) << "a full turn";

  runtime.clock.SetTimeScale(0.0f);
  // One frame runs at the new scale before the rotation is recorded, so the comparison covers only
  // frozen time.
  StepFrames(1);
  const engine::Quat frozen = ball->transform().Rotation();
  StepSeconds(1.0f);
  EXPECT_EQ(ball->transform().Rotation(), frozen) << "a frozen game holds the ball still";
}

}  // namespace
