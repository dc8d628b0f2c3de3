// The drawn route's store, the fading trail and the ground highlights.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "game/path/InvisibleTrail.h"
#include "game/path/PathValidity.h"
#include "game/path/TrailRenderer_Local.h"
#include "support/SceneFixture.h"

using engine::Vec3;

namespace {

// Exercises the route recorder, the fading trail and the ground highlights directly, with no touch
// input or level. The recorder tests add points by hand and check the resulting list, the point
// limit and the length rule. The fading-trail tests move a followed object and count points as
// frames pass, so their numbers depend on spacing, speed and frame time together. The highlight
// tests feed z positions to one prepared PathValidity, and each call builds on what earlier calls
// lit.
class RouteStoreTest : public testing_support::SceneFixture {
 protected:
  // The LineRenderer sits on the same object because the recorder draws its route into that one.
  TrailRenderer_Local* MakeTrail() {
    engine::GameObject* object = scene().CreateObject("Trail");
    object->AddComponent<engine::LineRenderer>();
    return object->AddComponent<TrailRenderer_Local>();
  }

  struct FadingTrail {
    engine::Transform* followed;
    engine::LineRenderer* line;
    InvisibleTrail* trail;
  };
  /// A fading trail behind a fresh object: a point each half unit, each living a second.
  FadingTrail MakeFadingTrail() {
    engine::GameObject* followed = scene().CreateObject("Ball");
    engine::GameObject* object = scene().CreateObject("Trail");
    auto* line = object->AddComponent<engine::LineRenderer>();
    auto* trail = object->AddComponent<InvisibleTrail>();
    trail->objToFollow = &followed->transform();
    trail->distIncrement = 0.5f;
    trail->fadeSpeed = 1.0f;
    trail->Reset();
    return {&followed->transform(), line, trail};
  }
};

TEST_F(RouteStoreTest, TheStartPointGoesInFrontOfTheRecordedPoints) {
  TrailRenderer_Local* trail = MakeTrail();
  const Vec3 s{0, 2, -7}, a{1, 2, 0}, b{2, 2, 5}, c{0, 2, 9};
  EXPECT_EQ(trail->GetPositionsArray(s), std::vector<Vec3>{s}) << "an empty recorder gives the start alone";

  trail->Reset();
  for (Vec3 p : {a, b, c}) trail->AddPoint(p);
  EXPECT_EQ(trail->GetPositionsArray(s), (std::vector<Vec3>{s, a, b, c}));
  EXPECT_EQ(trail->GetComponent<engine::LineRenderer>()->GetPositions(), (std::vector<Vec3>{s, a, b, c}))
      << "the visible line starts at the runner too";
  EXPECT_EQ(trail->currentCount, 3) << "the start point is not counted";
}

TEST_F(RouteStoreTest, TheLimitIsPassedAtTheThreeHundredAndFirstPoint) {
  TrailRenderer_Local* trail = MakeTrail();
  for (int i = 0; i < 300; ++i) trail->AddPoint({0, 2, static_cast<float>(i)});
  EXPECT_FALSE(trail->ReachedLimit());
  trail->AddPoint({0, 2, 300});
  EXPECT_TRUE(trail->ReachedLimit());
  trail->Reset();
  EXPECT_EQ(trail->PointCount(), 0);
}

TEST_F(RouteStoreTest, EnoughLengthMeansStrictlyMoreThanTenUnits) {
  TrailRenderer_Local* trail = MakeTrail();
  EXPECT_FALSE(trail->HasEnoughLength());
  trail->AddPoint({0, 0, 0});
  // Two points are enough waypoints, yet a length of exactly 10 fails; the next point brings it to
  // 10.01 and passes. All three lie on one line, so summed length and end-to-end distance agree
  // here.
  trail->AddPoint({0, 0, 10});
  EXPECT_FALSE(trail->HasEnoughLength());
  EXPECT_TRUE(trail->HasEnoughWayPoints());
  trail->AddPoint({0, 0, 10.01f});
  EXPECT_TRUE(trail->HasEnoughLength());
}

TEST_F(RouteStoreTest, TheFadingTrailRecordsBySpacingAndForgetsByAge) {
  auto [followed, line, trail] = MakeFadingTrail();

  // Moves the target inside each frame's update, so many frames can be stepped in one call. At 0.3
  // a frame, one frame stays under the 0.5 spacing and two make 0.6, which records a point.
  struct Mover final : engine::Component {
    engine::Transform* target = nullptr;
    void Update() override { target->localPosition.z += 0.3f; }
  };
  auto* mover = scene().CreateObject("Mover")->AddComponent<Mover>();
  mover->target = followed;

  StepFrames(10);
  // Only the growth from here is checked. With a point every second frame, any ten frames hold
  // five, however the first ones fell.
  const int afterTen = trail->currentCount;
  StepFrames(10);
  EXPECT_EQ(trail->currentCount - afterTen, 5) << "a point every second frame";
  StepFrames(100);
  // 120 frames = 2 s; only points from the last second remain: about 30 of them.
  EXPECT_GE(line->PositionCount(), 29);
  EXPECT_LE(line->PositionCount(), 31);
  const float newestZ = followed->localPosition.z;
  // A second is 60 frames, or 18 units of travel; 62 leaves two frames of slack for the oldest
  // point.
  EXPECT_GT(line->GetPosition(0).z, newestZ - 0.3f * 62) << "no point is older than a second";

  // With the mover off, the single step below is the only movement, so exactly one point can be
  // recorded after the reset.
  mover->SetEnabled(false);
  trail->Reset();
  EXPECT_EQ(line->PositionCount(), 0);
  followed->localPosition.z += 1.0f;  // one fresh point
  StepFrames(1);
  ASSERT_EQ(line->PositionCount(), 1);
  // About half of the old points would have come due by now, so a drop that survived the reset
  // would have taken the fresh point away.
  StepSeconds(0.5f);
  EXPECT_EQ(line->PositionCount(), 1) << "the drops pending before the reset were cancelled";
  StepSeconds(0.6f);
  EXPECT_EQ(line->PositionCount(), 0) << "the fresh point lives its own second";
}

TEST_F(RouteStoreTest, DisablingTheFadingTrailHidesItAtOnceWhileItsPendingDropsGoOn) {
  auto [followed, line, trail] = MakeFadingTrail();
  // Each step of 1.0 exceeds the 0.5 spacing, so every frame records one point.
  for (int i = 0; i < 3; ++i) {
    followed->localPosition.z += 1.0f;
    StepFrames(1);
  }
  ASSERT_EQ(trail->currentCount, 3);

  // Unlike Reset, this empties the line but leaves the pending drops running, so currentCount and
  // the line's own count disagree until the last drop has come.
  trail->Disable();
  EXPECT_FALSE(trail->Enabled());
  EXPECT_EQ(line->PositionCount(), 0) << "the line goes at once";
  EXPECT_EQ(trail->currentCount, 3) << "the count waits for the drops";
  followed->localPosition.z += 1.0f;
  StepSeconds(0.5f);
  EXPECT_EQ(trail->currentCount, 3) << "a disabled trail records nothing";
  StepSeconds(0.6f);
  EXPECT_EQ(trail->currentCount, 0) << "each point's drop still came after its second";
  EXPECT_EQ(line->PositionCount(), 0);

  // Drops still waiting when the trail is destroyed die with it.
  trail->SetEnabled(true);
  followed->localPosition.z += 1.0f;
  StepFrames(1);
  ASSERT_EQ(trail->currentCount, 1);
  scene().Destroy(&trail->gameObject());
  StepFrames(1);
  // The last point was recorded only a frame or so earlier, so its drop had almost a full second
  // to wait; zero means it was cancelled, not finished.
  EXPECT_EQ(scene().Scheduler().Routines().RunningCount(), 0u) << "no drop is left to wake on a freed trail";
}

// Builds eight dark sections but sets the level to four, so the tests can tell a section that is
// out of reach from one that does not belong to the level.
class HighlightTest : public testing_support::SceneFixture {
 protected:
  HighlightTest() {
    validity = Spawn<PathValidity>("PathValidity");
    engine::GameObject* parent = scene().CreateObject("Highlights");
    for (int i = 0; i < 8; ++i) {
      std::string name = "H";
      name += std::to_string(i);
      scene().CreateObject(name, &parent->transform())->SetActive(false);
    }
    start = scene().CreateObject("Start");
    start->SetActive(false);
    touchdown = scene().CreateObject("Touchdown");
    touchdown->SetActive(false);
    validity->groundHighlightsParent = &parent->transform();
    validity->StartHighlight = start;
    validity->TouchdownHighlight = touchdown;
    validity->startPointPassPointOnZAxis = -5.0f;
    validity->CurrentLevelGrounds = 4;
  }
  // Reads the sections in child order, which is their creation order, so index 0 is the one
  // nearest the start line.
  std::vector<bool> Sections() {
    std::vector<bool> lit;
    for (engine::Transform* h : validity->groundHighlightsParent->Children()) lit.push_back(h->gameObject().ActiveSelf());
    return lit;
  }
  PathValidity* validity;
  engine::GameObject* start;
  engine::GameObject* touchdown;
};

TEST_F(HighlightTest, HighlightsLightStrictlyBeyondTheirLinesAndStayLit) {
  validity->CreateHighlights({0, 2, -5});
  EXPECT_FALSE(start->ActiveSelf()) << "exactly on the start line lights nothing";
  EXPECT_EQ(Sections(), std::vector<bool>(8, false));

  validity->CreateHighlights({0, 2, -4.99f});
  EXPECT_TRUE(start->ActiveSelf());
  EXPECT_EQ(Sections(), (std::vector<bool>{true, false, false, false, false, false, false, false}));

  // The third section's line lies less than 25 units from the start and the fourth's does not.
  validity->CreateHighlights({3, 2, 20});  // 25 units beyond the start line
  EXPECT_EQ(Sections(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
  validity->CreateHighlights({3, 2, 0});
  EXPECT_EQ(Sections(), (std::vector<bool>{true, true, true, false, false, false, false, false})) << "going back keeps them";
  // Far enough to pass every section's line, so only CurrentLevelGrounds can be what keeps the
  // last four dark.
  validity->CreateHighlights({0, 2, 500});
  EXPECT_EQ(Sections(), (std::vector<bool>{true, true, true, true, false, false, false, false}))
      << "only this level's sections";

  EXPECT_FALSE(touchdown->ActiveSelf());
  // Even z = 500 left the touchdown highlight dark: this flag has to be set before a call can
  // light it, whatever the distance.
  validity->PathReachedTouchDown = true;
  validity->CreateHighlights({0, 2, 44});
  EXPECT_TRUE(touchdown->ActiveSelf());

  validity->ClearHighlights();
  EXPECT_FALSE(start->ActiveSelf());
  EXPECT_FALSE(touchdown->ActiveSelf());
  EXPECT_EQ(Sections(), std::vector<bool>(8, false));
  EXPECT_TRUE(validity->PathReachedTouchDown) << "the verdict outlives the stroke";
}

TEST_F(HighlightTest, TheTouchdownZoneIsRenamedAtCreation) {
  engine::GameObject* zone = scene().CreateObject("BlueZone");
  engine::GameObject* holder = scene().CreateObject("Holder");
  // Activation is held back until TouchDown is assigned, since the renaming happens as the
  // component comes alive. The fixture's own PathValidity was spawned without a zone, so a second
  // one is needed.
  holder->SetActive(false);
  auto* second = holder->AddComponent<PathValidity>();
  second->TouchDown = &zone->transform();
  holder->SetActive(true);
  EXPECT_EQ(zone->name, "TouchDown_FINAL_");
}

}  // namespace
