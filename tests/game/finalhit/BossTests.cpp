// The boss: lining up with the route, the knock-back, the tiles he reveals and the one he rests
// on, his landing, and the tackle when the player misses the tap.
#include <cmath>

#include <gtest/gtest.h>

#include "FinalHitFixture.h"
#include "game/arena/PostLevelBlink.h"
#include "game/path/PathValidity.h"

namespace {

using engine::Vec3;

// Plays the boss through frames of a started level and reads the outcome from his transforms,
// rigidbodies, the clock and the recorded events. The flight tests build a boss, step one frame,
// call AddHitForce and then wait for "BossRest". From hit to rest the game runs at 1.5 times
// speed, so a frame of 1/60 s adds 0.025 s of game time. StepGameTimeTo therefore measures from
// the hit in game time and overshoots by less than one such frame, while StepUntilEvent's limit is
// real time. Jointed bosses serve where the figure matters, loose ones where part speeds must stay
// exact.
class BossTest : public testing_support::FinalHitFixture {
 protected:
  // Gives 0 for a null object and for one without the tile component, so "no tile" can't be
  // confused with a real tile, whose numbers start at 1.
  int TileMult(const engine::GameObject* object) const {
    const auto* tile = object ? object->GetComponent<PostLevelGroundMult>() : nullptr;
    return tile ? tile->Mult : 0;
  }
  /// Runs frames until `seconds` of game time have passed since `since` (game seconds).
  void StepGameTimeTo(double since, double seconds) {
    while (runtime.clock.Time() - since < seconds) StepFrames(1);
  }
};

TEST_F(BossTest, WhenTheRunStartsTheBossWalksSidewaysIntoLineWithTheRouteThenFacesTheField) {
  JointedBoss();
  auto* validity = Spawn<PathValidity>("PathValidity");
  validity->TouchdownHighlight = scene().CreateObject("TouchdownHighlight");
  validity->TouchdownHighlight->SetActive(false);
  validity->PathReachedTouchDown = true;
  validity->CreateHighlights({3.0f, 0.1f, 14.0f});  // where the route entered the zone
  // The route hands the boss his target here: he gets the point where it entered the zone, and the
  // walk below is measured against its x of 3.
  EXPECT_EQ(boss->finalPoint, Vec3(3.0f, 0.1f, 14.0f));

  const Vec3 standing = boss->transform().Position();
  phases()->ActionPhase([] {});
  // The two steps bracket the start of the walk: still at 2.7 s, moving by 2.8 s.
  StepSeconds(2.7f);
  EXPECT_EQ(boss->transform().Position(), standing) << "he waits out the blend and the first 0.75 s of the run";
  StepSeconds(0.1f);
  ASSERT_GT(boss->transform().Position().x, standing.x);
  EXPECT_TRUE(bossAnimator->GetBool("CanSeePlayer"));
  EXPECT_NEAR(glm::dot(boss->transform().Forward(), Vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-5f);

  const float xBefore = boss->transform().Position().x;
  // Six frames at 10 units a second make 1 unit. With at most 1 unit walked in the 0.1 s before,
  // he is still short of x = 3, so no part of this stretch is cut off by his arrival.
  StepFrames(6);
  EXPECT_NEAR(boss->transform().Position().x - xBefore, 10.0f * 6.0f * kFrame, 1e-4f) << "10 units a second";

  StepSeconds(0.3f);
  const Vec3 lined = boss->transform().Position();
  EXPECT_GE(lined.x, 3.0f);
  // A step is 10 / 60, about 0.167 units, and he stops on the first one that reaches the line, so
  // he may end anywhere from 3 to about 3.167.
  EXPECT_LE(lined.x, 3.0f + 10.0f * kFrame + 1e-4f) << "at most one step past the line";
  EXPECT_FLOAT_EQ(lined.y, standing.y);
  EXPECT_FLOAT_EQ(lined.z, standing.z) << "only sideways";
  EXPECT_NEAR(glm::dot(boss->transform().Forward(), Vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-5f);
  EXPECT_FALSE(bossAnimator->GetBool("CanSeePlayer"));
}

// One shot and the impulse it must give the pelvis: the full force along +z and 0.65 of it
// upwards, so 60 gives 39 up and 564 gives 366.6 up.
struct HitCase {
  float force;
  Vec3 pelvisImpulse;
};

class BossHitTest : public BossTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BossHitTest, TheShotThrowsTheRagdollUpAndAlongTheRowAndItsCapeOff) {
  JointedBoss();
  LayTiles(3);
  StepFrames(1);
  engine::Transform* cape = &cloth->transform();
  boss->AddHitForce(GetParam().force);

  EXPECT_FALSE(bossAnimator->Enabled()) << "physics takes the skeleton";
  for (const engine::Ref<engine::Rigidbody>& body : boss->rigidChildren) EXPECT_FALSE(body->isKinematic);
  // Velocity times mass gives back the impulse only because no frame has run since the hit; a step
  // would already have mixed in gravity and the pull of the joints.
  const Vec3 impulse = pelvis->Velocity() * pelvis->mass;
  EXPECT_NEAR(glm::distance(impulse, GetParam().pelvisImpulse), 0.0f, 1e-2f);
  // The cape gets a tenth of the pelvis's impulse, (0, 3.9, 6) for the force of 60.
  EXPECT_NEAR(glm::distance(cloth->Velocity() * cloth->mass, GetParam().pelvisImpulse / 10.0f), 0.0f, 1e-2f);
  EXPECT_EQ(cape->Parent(), nullptr);
  EXPECT_FALSE(cape->gameObject().GetComponent<engine::MeshCollider>()->isTrigger);
  EXPECT_GT(glm::length(cloth->AngularVelocity()), 0.0f) << "spun off";
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.5f);
  EXPECT_TRUE(tiles[0]->GetComponent<PostLevelGroundMult>()->IsRevealed()) << "the tile he stood on shows at once";
  // He stands at z 20, the centre of x1, while x3 spans z 23 to 25, so the hit alone must not
  // reveal it.
  EXPECT_FALSE(tiles[2]->GetComponent<PostLevelGroundMult>()->IsRevealed());
}

INSTANTIATE_TEST_SUITE_P(Forces, BossHitTest,
                         ::testing::Values(HitCase{60.0f, {0.0f, 39.0f, 60.0f}}, HitCase{564.0f, {0.0f, 366.6f, 564.0f}}));

TEST_F(BossTest, AKnockedBackBossRevealsTheTilesHeCrossesAndTheBestTileUnderHimBlinks) {
  JointedBoss();
  LayTiles();
  StepFrames(1);
  boss->AddHitForce(60.0f);
  const double hitAt = runtime.clock.Time();

  bossCamera->SetPriority(10);  // as the runner's shot leaves it
  // Stepping to 0.45 can end no later than 0.475, which keeps this check clear of the camera
  // change at 0.5.
  StepGameTimeTo(hitAt, 0.45);
  EXPECT_EQ(LiveCamera(), bossCamera) << "the boss's own camera while he takes off";
  StepGameTimeTo(hitAt, 0.5);
  StepFrames(1);  // the camera stage of the next frame shows it
  EXPECT_EQ(LiveCamera(), postLevelCamera) << "the post-level camera takes over the picture half a second in";
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.5f);

  // Twelve real seconds are up to 18 game seconds at 1.5 times speed, which leaves room even for
  // the limit of 12 game seconds after which he counts as at rest.
  ASSERT_TRUE(StepUntilEvent("BossRest", 12.0f));
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.0f);
  EXPECT_FALSE(boss->inAir);
  EXPECT_EQ(Named("BossLanded").size(), 1u);
  EXPECT_TRUE(boss->DescendedOnPostLevel);

  // The chosen tile is the best of those under his parts where he lies.
  int best = 0;
  // Works out the expected tile from positions alone, independently of the boss's own ray casts.
  for (const engine::Ref<engine::Rigidbody>& part : boss->bodyParts) {
    const float z = part->transform().Position().z;
    // Tiles are centred on their z, hence the half length added before dividing. For z = 32.4 this
    // is floor(13.4 / 2) + 1 = 7, and x7 does span 31 to 33.
    const int under = static_cast<int>(std::floor((z - kFirstTileZ + kTileLength / 2) / kTileLength)) + 1;
    if (std::abs(part->transform().Position().x) < kTileWidth / 2 && under >= 1 && under <= 70) best = std::max(best, under);
  }
  // Also guards the index below: with no part over the row best stays 0, and best - 1 would wrap
  // round to a huge index.
  ASSERT_GT(best, 1) << "he flew some way down the row";
  EXPECT_EQ(Named("BossRest")[0].fields["mult"], best);
  auto* blinking = tiles[static_cast<std::size_t>(best - 1)]->GetComponent<PostLevelBlink>();
  EXPECT_NE(blinking, nullptr);
  EXPECT_EQ(Named("TileBlink").size(), 1u);
  for (int mult = 1; mult <= best; ++mult) {
    EXPECT_TRUE(tiles[static_cast<std::size_t>(mult - 1)]->GetComponent<PostLevelGroundMult>()->IsRevealed())
        << "x" << mult << " lies between his start and his rest";
  }
  EXPECT_FALSE(tiles[69]->GetComponent<PostLevelGroundMult>()->IsRevealed()) << "the far end stays hidden";
}

// Where the parts are put and the tile number expected for them; the pelvis goes half a unit above
// the legs.
struct RestCase {
  const char* story;
  Vec3 legs;
  Vec3 head;
  int chosen;
};

class RestingTileTest : public BossTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingTileTest, TheHighestTileUnderAnyPartWinsAndAPartOffTheRowFallsBackToTheNearest) {
  JointedBoss();
  LayTiles();
  StepFrames(1);
  const RestCase& c = GetParam();
  // The pelvis is moved first because legs and head hang below it in the hierarchy; moved last, it
  // would carry them away from their places.
  pelvis->transform().SetPosition(c.legs + Vec3(0.0f, 0.5f, 0.0f));
  legs->transform().SetPosition(c.legs);
  head->transform().SetPosition(c.head);
  StepFrames(1);
  EXPECT_EQ(TileMult(boss->RayCastGround()), c.chosen) << c.story;
}

constexpr float kTileZ7 = 20.0f + 6 * 2.0f;  // the fixture's tile x7: the first at z 20, 2 long each

// The first two cases swap legs and head, so the result can't depend on the order of the parts.
// The row ends at z 159, far short of 400. In the last case x = 9 is outside the half width of 3,
// so no tile is under him, and the nearest, x7, is the answer although his head is level with x8:
// the highest number wins only among tiles really beneath a part.
INSTANTIATE_TEST_SUITE_P(
    Stories, RestingTileTest,
    ::testing::Values(RestCase{"legs on x7, head on x8", {0.0f, 0.3f, kTileZ7}, {0.0f, 0.3f, kTileZ7 + 2.0f}, 8},
                      RestCase{"head on x7, legs on x8", {0.0f, 0.3f, kTileZ7 + 2.0f}, {0.0f, 0.3f, kTileZ7}, 8},
                      RestCase{"high above x7, head on x6", {0.0f, 30.0f, kTileZ7}, {0.0f, 0.3f, kTileZ7 - 2.0f}, 7},
                      RestCase{"short of the row", {0.0f, 0.3f, 5.0f}, {0.0f, 0.3f, 6.0f}, 1},
                      RestCase{"past its end", {0.0f, 0.3f, 400.0f}, {0.0f, 0.3f, 401.0f}, 70},
                      RestCase{"beside x7", {9.0f, 0.3f, kTileZ7}, {9.0f, 0.3f, kTileZ7 + 2.0f}, 7}));

TEST_F(BossTest, WithNoTilesAtAllTheBossHimselfIsTheAnswerAndNothingBlinks) {
  LooseBoss(2);
  StepFrames(1);
  // The result without tiles is his own object, not null, and as that carries no tile number the
  // event reports 0.
  EXPECT_EQ(boss->RayCastGround(), &boss->gameObject());
  // A force of zero starts the whole flight sequence, with its time scale and its wait for rest,
  // without pushing the parts.
  boss->AddHitForce(0.0f);
  ASSERT_TRUE(StepUntilEvent("BossRest", 1.0f));
  EXPECT_EQ(Named("BossRest")[0].fields["mult"], 0);
  EXPECT_EQ(boss->GetComponent<PostLevelBlink>(), nullptr);
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.0f);
}

TEST_F(BossTest, TheStopTestAddsUpTheSpeedsOfAllParts) {
  LooseBoss(20);
  LayTiles();
  StepFrames(1);
  boss->AddHitForce(0.0f);
  // Opposite drifts in side-by-side lanes: together they go nowhere, yet each part still moves.
  for (std::size_t i = 0; i < loose.size(); ++i) loose[i]->SetVelocity({0.0f, 0.0f, i % 2 ? 0.15f : -0.15f});
  StepSeconds(1.0f);  // well past the contact hooks' half second, short of the physics' sleep
  // Twenty parts at 0.15 add up to 3, whereas their velocities as vectors cancel to zero. The
  // lanes are 0.7 apart and the spheres 0.6 wide, so neighbours pass without touching.
  EXPECT_NEAR(boss->GetVelocityMagnitude(), 3.0f, 1e-3f);
  EXPECT_TRUE(Named("BossRest").empty()) << "a sum of 3 keeps him moving";
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.5f);

  for (engine::Rigidbody* part : loose) part->SetVelocity({0.0f, 0.0f, 0.09f});  // a sum of 1.8
  // Now all drift the same way, yet the sum of 1.8 counts as rest, so the limit lies above 1.8 and
  // no higher than 3.
  StepFrames(2);
  EXPECT_EQ(Named("BossRest").size(), 1u);
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.0f);
}

TEST_F(BossTest, AStillBossIsAtRestTheMomentTheFirstHalfSecondIsUp) {
  LooseBoss(3);
  LayTiles();
  StepFrames(1);
  boss->AddHitForce(0.0f);
  const double hitAt = runtime.clock.Time();
  ASSERT_TRUE(StepUntilEvent("BossRest", 1.0f));
  const Event rest = Named("BossRest")[0];
  EXPECT_GE(rest.gameTime - hitAt, 0.5 - 1e-6);
  // The margin is one and a half frames of game time, 0.0375 s: a frame's overshoot of 0.025 s
  // passes, a second frame's delay would not.
  EXPECT_LT(rest.gameTime - hitAt, 0.5 + 1.5 * 1.5 * kFrame) << "tested in the frame the wait ends";
}

TEST_F(BossTest, ABossThatNeverSettlesCountsAsAtRestTwelveSecondsAfterTheHit) {
  LooseBoss(4);
  LayTiles();
  StepFrames(1);
  boss->AddHitForce(0.0f);
  const double hitAt = runtime.clock.Time();
  // Four parts at 3 units a second sum to 12, far above the resting limit, so only the time limit
  // can end this flight.
  for (engine::Rigidbody* part : loose) part->SetVelocity({0.0f, 0.0f, 3.0f});  // drifting along the row

  // Ends at 11.975 at the latest, still inside the twelve seconds.
  StepGameTimeTo(hitAt, 11.95);
  EXPECT_TRUE(Named("BossRest").empty());
  EXPECT_GT(boss->GetVelocityMagnitude(), 10.0f);
  StepGameTimeTo(hitAt, 12.05);
  ASSERT_EQ(Named("BossRest").size(), 1u);
  EXPECT_GT(Named("BossRest")[0].fields["mult"].get<int>(), 1) << "the tile he drifted over";
  EXPECT_FLOAT_EQ(runtime.clock.TimeScale(), 1.0f);
}

TEST_F(BossTest, HisFirstTouchDownAfterHalfASecondMakesHimHeavyOnceHoweverManyContactsFollow) {
  LooseBoss(4);
  LayTiles();
  // Dropped from different heights: the lowest part lands before the contact hooks are in, the
  // others one after another later.
  const float heights[] = {0.6f, 3.0f, 4.0f, 5.0f};
  for (std::size_t i = 0; i < loose.size(); ++i) {
    loose[i]->useGravity = true;
    // Spaced 0.8 apart the spheres don't touch one another, and the last, at x = 2.4, is still
    // within the half width of 3, so all four come down on x1.
    loose[i]->transform().SetPosition({0.8f * static_cast<float>(i), heights[i], kFirstTileZ});
  }
  StepFrames(1);
  boss->AddHitForce(0.0f);
  const double hitAt = runtime.clock.Time();

  StepGameTimeTo(hitAt, 0.45);
  // The tile's top is at y 0 and the radius 0.3, so a landed part rests near 0.3.
  EXPECT_LT(loose[0]->transform().Position().y, 0.4f) << "the low part is down";
  EXPECT_FALSE(boss->DescendedOnPostLevel) << "too early to count";

  StepGameTimeTo(hitAt, 1.5);
  EXPECT_TRUE(boss->DescendedOnPostLevel);
  EXPECT_EQ(Named("BossLanded").size(), 1u);
  for (engine::Rigidbody* part : loose) {
    // The factor of 600 must be applied once for the whole boss; repeated at a second part's
    // contact it would give 360000 times the mass.
    EXPECT_FLOAT_EQ(part->mass, kPartKg * 600.0f);
    EXPECT_FLOAT_EQ(part->drag, 2.0f);
    EXPECT_FLOAT_EQ(part->angularDrag, 1.6f);
  }
}

TEST_F(BossTest, WithoutATapTheBossRunsAtTheRunnerAndAQuarterSecondLaterHeFails) {
  JointedBoss();
  runner->transform().SetPosition({2.0f, 0.0f, 10.0f});
  const Vec3 facing = boss->transform().Forward();
  const Vec3 from = boss->transform().Position();
  boss->KillPlayer();
  EXPECT_TRUE(bossAnimator->IsTriggerSet("Tackle"));
  ASSERT_EQ(Named("BossTackle").size(), 1u);

  StepFrames(6);
  const Vec3 run = boss->transform().Position() - from;
  // The height is dropped from both ends because he runs on the level; from (0, 20) to (2, 10) in
  // x and z it is about 10.2 units.
  const Vec3 toRunner = Vec3(2.0f, 0.0f, 10.0f) - Vec3(from.x, 0.0f, from.z);
  // Seven steps in six frames: KillPlayer takes the first itself, which makes 20 * 7 / 60, about
  // 2.33 units.
  EXPECT_NEAR(glm::length(run), 20.0f * 7.0f * kFrame, 1e-3f) << "20 units a second, the first step at once";
  EXPECT_NEAR(glm::dot(glm::normalize(run), glm::normalize(toRunner)), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(run.y, 0.0f);
  EXPECT_EQ(boss->transform().Forward(), facing) << "he does not turn";
  EXPECT_TRUE(Named("Fail").empty());

  // Brings the total to 0.3 s, just past the quarter second; after the six frames above, 0.1 s in,
  // the fail was not yet due.
  StepSeconds(0.2f);
  ASSERT_EQ(Named("Fail").size(), 1u);
  EXPECT_EQ(Named("Fail")[0].fields["byBoss"], true);
  EXPECT_NEAR(Named("Fail")[0].gameTime - Named("BossTackle")[0].gameTime, 0.25, kFrame + 1e-6);
  EXPECT_EQ(phases()->currentPhase, PhaseSwitcher::Phase::Fail);

  // The run ends at him, his reach short of where he stood, instead of running through him.
  StepSeconds(1.0f);
  const Vec3 end = boss->transform().Position();
  // By now 1.3 s at 20 units a second would have covered 26 units, well beyond the runner, so this
  // distance holds only if the run was stopped at his reach.
  EXPECT_NEAR(glm::distance(Vec3(end.x, 0.0f, end.z), Vec3(2.0f, 0.0f, 10.0f)), AiBoss::kTackleReach, 1e-3f);
}

}  // namespace
