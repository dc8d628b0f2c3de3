// How the level scene wires the chase: each level's chasers and the balls beside them, the
// runner's catch, touchdown and border hooks, the action camera's framing, the physics layers
// that meet, and the tuning file's chase values refused when they cannot work.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelScene.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Raycast.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ai/AiData.h"
#include "game/ai/AiFieldOfView.h"
#include "game/ai/AiFollow.h"
#include "game/arena/BallSpawner.h"
#include "game/arena/CollectableBall.h"
#include "game/camera/CameraEvents.h"
#include "game/core/LevelManager.h"
#include "game/core/PhaseSwitcher.h"
#include "game/player/MoveRestrics.h"
#include "game/player/PlayerCollisions.h"
#include "game/player/PlayerControls.h"
#include "game/player/PlayerForward.h"
#include "support/LevelFixture.h"

using engine::Vec3;
using Json = nlohmann::json;

namespace {

// Parses the embedded text anew on each call, so a test gets its own copy: the refusal cases erase
// and overwrite keys in it without one case reaching the next. Expected values read from here
// follow the tuning file when it is retuned, where literals would have to be changed by hand.
Json LevelJson() { return Json::parse(content::EmbeddedLevelJson()); }

class ChaseWiring : public testing_support::LevelFixture {
 protected:
  // The level defaults to 1 so that plain TEST_F cases can build the fixture. The one frame runs
  // before each test body, so the tests look at a level that has already been stepped once.
  explicit ChaseWiring(int level = 1) : LevelFixture(level) { StepFrames(1); }
  AiData& Data() { return *AiData::Existing(); }
  engine::GameObject& Object(const char* name) {
    engine::GameObject* object = scene().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
};

class EveryLevelsChase : public ChaseWiring, public ::testing::WithParamInterface<int> {
 protected:
  EveryLevelsChase() : ChaseWiring(GetParam()) {}
};

TEST_P(EveryLevelsChase, OnlyTheLevelsOwnGroupWakesWithTheEasyPresetAndEachBallLiesBesideItsChaser) {
  const int level = GetParam();
  const Json roster = LevelJson()["chase"]["levels"][level - 1];
  ASSERT_NE(AiData::Existing(), nullptr);
  // All three groups exist whichever level is loaded; what differs is which one is active. For
  // level 2 that may only be the child at index 1, named Level2.
  ASSERT_EQ(Data().transform().ChildCount(), 3);
  for (int group = 0; group < 3; ++group) {
    const engine::GameObject& g = Data().transform().GetChild(group)->gameObject();
    EXPECT_EQ(g.name, "Level" + std::to_string(group + 1));
    EXPECT_EQ(g.ActiveSelf(), group == level - 1) << g.name;
  }
  // The brains are the active group's alone, so their count matches this level's roster and not
  // the sum of the three. It is an ASSERT because the loop below indexes both lists together.
  ASSERT_EQ(Data().aiBrains.size(), roster.size());
  EXPECT_GE(static_cast<int>(roster.size()), BallSpawner::BallsForLevel(level)) << "a chaser for every ball";
  // The difficulty curve: the file's easy preset.
  const Json easy = LevelJson()["chase"]["presets"]["easy"];
  EXPECT_FLOAT_EQ(Data().runSpeed, easy["runSpeed"].get<float>());
  EXPECT_FLOAT_EQ(Data().tackleSpeedDamper, easy["tackleSpeedDamper"].get<float>());
  EXPECT_FLOAT_EQ(Data().grabStartRange, easy["grabStartRange"].get<float>());
  EXPECT_FLOAT_EQ(Data().tackleStartRange, easy["tackleStartRange"].get<float>());

  // Each chaser near his authored spot, on his sight; the n-th ball beside the n-th chaser's
  // authored spot, at the spawner's height.
  for (std::size_t i = 0; i < roster.size(); ++i) {
    const AiBrain& brain = *Data().aiBrains[i];
    const Vec3 at = brain.transform().Position();
    // The placement size is a full edge length, so a chaser may stand half of it to either side of
    // his spot: with a size of 4, up to 2 units in x and in z. The small extra absorbs float
    // rounding.
    const float half = roster[i]["randomPlacementCubeSize"].get<float>() / 2.0f;
    EXPECT_LE(std::abs(at.x - roster[i]["at"][0].get<float>()), half + 1e-4f) << i;
    EXPECT_LE(std::abs(at.z - roster[i]["at"][1].get<float>()), half + 1e-4f) << i;
    EXPECT_FLOAT_EQ(brain.GetComponent<AiFieldOfView>()->SightRange, roster[i]["SightRange"].get<float>());
  }
  const auto balls = scene().FindObjectsOfType<CollectableBall>();
  ASSERT_EQ(static_cast<int>(balls.size()), BallSpawner::BallsForLevel(level));
  // The n-th event is compared with the n-th roster entry, so the spawner has to place its balls
  // in roster order. The ball objects found above are checked only for what they all share:
  // height, tag and trigger.
  const auto placed = Events("BallPlaced");
  ASSERT_EQ(placed.size(), balls.size());
  for (std::size_t i = 0; i < balls.size(); ++i) {
    EXPECT_LE(std::abs(placed[i]["x"].get<float>() - roster[i]["at"][0].get<float>()), BallSpawner::kScatterRadius);
    EXPECT_LE(std::abs(placed[i]["z"].get<float>() - roster[i]["at"][1].get<float>()), BallSpawner::kScatterRadius);
    const engine::GameObject& ball = balls[i]->gameObject();
    EXPECT_FLOAT_EQ(ball.transform().Position().y, BallSpawner::kBallHeight);
    EXPECT_EQ(ball.tag, "CollectableBall");
    const auto* trigger = ball.GetComponent<engine::SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelsChase, ::testing::Values(1, 2, 3));

TEST_F(ChaseWiring, EveryEndingLetsTheChasersGoAsTheLevelManagerOrdersIt) {
  const struct {
    const char* ending;
    // A plain function pointer, so the endings capture nothing and look the manager up when
    // called. Each pass loads the scene again, and a pointer taken earlier would belong to the
    // scene before.
    void (*end)();
    // Zero means the chasers are let go inside the ending's own call, with no frame stepped before
    // the check.
    float letGoAfterSeconds;
  } endings[] = {
      {"caught by a chaser", [] { LevelManager::Instance()->FailLevel(false); }, 0.0f},
      {"caught by the boss", [] { LevelManager::Instance()->FailLevel(true); }, LevelManager::kBossFailPanelSeconds},
      {"touchdown", [] { LevelManager::Instance()->InitFinalHit(); }, 0.0f},
  };
  for (const auto& e : endings) {
    SCOPED_TRACE(e.ending);
    runtime.scenes.LoadSceneNow(0);
    StepFrames(1);
    // Drops what loading and the previous ending recorded, so the single ChasersLetGo counted
    // below belongs to this ending.
    events.clear();
    e.end();
    if (e.letGoAfterSeconds > 0.0f) {
      EXPECT_TRUE(Events("ChasersLetGo").empty()) << "not before the lose panel";
      StepSeconds(e.letGoAfterSeconds + 0.05f);
    }
    ASSERT_EQ(Events("ChasersLetGo").size(), 1u);
    EXPECT_EQ(Events("ChasersLetGo")[0]["count"], static_cast<int>(AiData::Existing()->aiBrains.size()));
    for (const engine::Ref<AiBrain>& brain : AiData::Existing()->aiBrains) {
      EXPECT_FALSE(brain->myFollow->operational);
    }
  }
  // On the touchdown they are let go before the final hit's phase begins.
  std::size_t letGo = events.size(), phase = events.size();
  // The list still holds only the last ending's events, so the touchdown has to stay last in the
  // table. An index equal to events.size() means not found yet, which keeps the first match of
  // each: with ChasersLetGo at 2 and FinalHit at 5, 2 is less than 5 and the order holds.
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].name == "ChasersLetGo" && letGo == events.size()) letGo = i;
    if (events[i].name == "Phase" && events[i].fields["phase"] == "FinalHit" && phase == events.size()) phase = i;
  }
  EXPECT_LT(letGo, phase);
}

TEST_F(ChaseWiring, TheRunnerCarriesHisFailureTouchdownAndBorderHooks) {
  engine::GameObject& runner = Object("Runner");
  auto* controls = runner.GetComponent<PlayerControls>();
  ASSERT_NE(controls, nullptr);
  ASSERT_TRUE(controls->Pelvis);
  EXPECT_EQ(controls->Pelvis->gameObject().name, "Base HumanPelvis");
  EXPECT_EQ(controls->Pelvis->gameObject().tag, "PlayerPelvis");
  ASSERT_EQ(controls->PlayerClothParts.size(), 2u) << "helmet and shoulder pads";
  for (const auto& piece : controls->PlayerClothParts) {
    EXPECT_TRUE(piece->isKinematic);
    EXPECT_TRUE(piece->GetComponent<engine::MeshCollider>()->isTrigger) << "worn";
  }
  ASSERT_TRUE(controls->PlayerIndicatorSprite);
  EXPECT_EQ(controls->PlayerIndicatorSprite->name, "ActionArea");
  EXPECT_NE(Object("BodyCollider").GetComponent<PlayerCollisions>(), nullptr);

  auto* probe = runner.GetComponent<MoveRestrics>();
  ASSERT_NE(probe, nullptr);
  // The mask has one bit per layer and holds the border's alone: were that layer number 9, it
  // would be 1 << 9 = 512. A second bit would let the probe stop at something that is no border.
  EXPECT_EQ(probe->Mask, 1u << scene().NameToLayer("Border"));
  EXPECT_FLOAT_EQ(probe->borderOffset, LevelJson()["runner"]["borderOffset"].get<float>());

  // Facing down the field, no border ahead; turned at the right sideline from a step away, one.
  auto* forward = runner.GetComponent<PlayerForward>();
  StepFrames(1);
  EXPECT_FALSE(forward->OnEdge);
  const float sideline = LevelJson()["field"]["width"].get<float>() / 2.0f;
  // Half the probe's offset from the sideline, so the border lies well within it: with an offset
  // of 2 he stands 1 unit away. The position is derived from the offset, so the check survives
  // retuning.
  runner.transform().SetPosition({sideline - probe->borderOffset / 2.0f, 2.0f, 10.0f});
  runner.transform().SetForward({1.0f, 0.0f, 0.0f});
  StepFrames(1);
  EXPECT_TRUE(forward->OnEdge);
  // Turned round without being moved, he must read as clear again: the probe looks where he faces,
  // and nearness to the sideline is not enough.
  runner.transform().SetForward({-1.0f, 0.0f, 0.0f});
  StepFrames(1);
  EXPECT_FALSE(forward->OnEdge);
}

TEST_F(ChaseWiring, ABallTheRunnersBodyMeetsIsCollectedOnce) {
  const auto balls = scene().FindObjectsOfType<CollectableBall>();
  ASSERT_FALSE(balls.empty());
  engine::GameObject& ball = balls.front()->gameObject();
  const Vec3 body = Object("BodyCollider").transform().Position();
  ball.transform().SetPosition({body.x, BallSpawner::kBallHeight, body.z});
  StepFrames(2);
  ASSERT_EQ(Events("BallCollected").size(), 1u);
  EXPECT_FALSE(ball.ActiveSelf()) << "taken off the field";
  StepFrames(2);
  EXPECT_EQ(Events("BallCollected").size(), 1u);
}

// Both borders stand just outside the sidelines all along the longest field and both zones, at
// the turf's height, and only a ray on their layer finds them.
TEST_F(ChaseWiring, TheBordersLineBothSidelinesFromZoneToZone) {
  const std::uint32_t border = 1u << scene().NameToLayer("Border");
  const float sideline = LevelJson()["field"]["width"].get<float>() / 2.0f;
  // Level 1 is loaded, whose far zone lies near z = 44, yet the borders must be found at z = 92 as
  // well: their length does not follow the loaded level.
  for (const float z : {-22.0f, 0.0f, 40.0f, 92.0f}) {
    for (const float side : {-1.0f, 1.0f}) {
      SCOPED_TRACE(std::to_string(z) + (side > 0 ? " right" : " left"));
      const auto hit = engine::Raycast(scene(), {{0.0f, 2.0f, z}, {side, 0.0f, 0.0f}}, 50.0f, border);
      ASSERT_TRUE(hit.has_value());
      EXPECT_EQ(hit->gameObject()->name, side > 0 ? "Border_Right" : "Border_Left");
      EXPECT_NEAR(hit->point.x, side * sideline, 1e-3f);
    }
  }
  EXPECT_FALSE(engine::Raycast(scene(), {{0.0f, 2.0f, 10.0f}, {1.0f, 0.0f, 0.0f}}, 50.0f, scene().LayerMask({"Ground"})))
      << "the route's rays pass them by";
}

TEST_F(ChaseWiring, TheActionCameraFramesTheRunnerAndRestsItsShakeWhenItGoesLive) {
  CameraEvents* framing = CameraEvents::Existing();
  ASSERT_NE(framing, nullptr);
  EXPECT_EQ(framing->ActionCamera.Get(), PhaseSwitcher::Instance()->ActionCamera.Get());
  EXPECT_EQ(framing->ActionCamera->gameObject().name, "ActionCamera");
  const Json camera = LevelJson()["chase"]["camera"];
  EXPECT_FLOAT_EQ(framing->ZoomInOutSpeed, camera["ZoomInOutSpeed"].get<float>());
  ASSERT_TRUE(framing->ActionTargetGroup);
  ASSERT_EQ(framing->ActionTargetGroup->MemberCount(), 1);
  const engine::CameraTargetGroupMember& runner = framing->ActionTargetGroup->members[0];
  EXPECT_EQ(runner.target.Get(), &Object("Runner").transform());
  EXPECT_FLOAT_EQ(runner.weight, 1.0f);
  EXPECT_FLOAT_EQ(runner.radius, camera["runnerRadius"].get<float>());

  // The camera system's word that the action camera is live reaches the framing by itself.
  const auto* noise = framing->ActionCamera->NoiseStage();
  ASSERT_NE(noise, nullptr);
  // Taken before the phase change, as the value to come back to. It has to be above zero, or the
  // drop to zero and the return below would prove nothing.
  const float gain = noise->amplitudeGain;
  ASSERT_GT(gain, 0.0f);
  PhaseSwitcher::Instance()->ActionPhase([] {});
  StepFrames(2);
  EXPECT_EQ(noise->amplitudeGain, 0.0f);
  StepSeconds(2.1f);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, gain);
}

TEST_F(ChaseWiring, OnlyThePairsOfLayersTheGameUsesMeet) {
  engine::PhysicsWorld& world = scene().GetSystem<engine::PhysicsWorld>();
  const struct {
    const char* a;
    const char* b;
    bool meet;
  } pairs[] = {
      {"AiChar", "PlayerChar", true},   // the catch
      {"AiSight", "PlayerChar", true},  // spotting the runner's pelvis
      {"PlayerChar", "Ground", true},   // his fall
      {"PlayerChar", "Default", true},  // the touchdown volume and the balls
      {"AiChar", "AiChar", false},      {"AiChar", "Ground", false},   {"AiChar", "Default", false},
      {"AiSight", "AiChar", false},     {"AiSight", "AiSight", false}, {"AiSight", "Default", false},
      {"Border", "PlayerChar", false},  {"Border", "Ground", false},   {"Border", "Border", false},
      {"PlayerChar", "PlayerChar", false},
  };
  // Border meets none of the layers paired with it here, yet the rays in the border test find it:
  // layer pairs rule contacts between colliders, while a ray goes by its own mask.
  for (const auto& p : pairs) {
    EXPECT_EQ(world.LayersCollide(scene().NameToLayer(p.a), scene().NameToLayer(p.b)), p.meet) << p.a << " " << p.b;
  }
}

TEST(ChaseTuningTest, ChaseValuesThatCannotWorkAreRefusedNamingTheKey) {
  engine::Runtime runtime;
  const engine::Runtime::CurrentScope current = runtime.MakeCurrent();
  const struct {
    const char* pointer;
    // Null stands for removing the key; any other value replaces what is there.
    Json value;
    // A part of the expected text, which names the key as a dotted path. The pointer's index 2 is
    // level 3 in the message, since the levels array counts from 0.
    const char* message;
  } cases[] = {
      {"/chase/levels/0/1", nullptr, "key \"chase.levels[0]\" must list 3 to 40 chasers"},
      {"/chase/levels/2/0/at", {0, 90}, "key \"chase.levels[2][0].at\" must lie on level 3's field"},
      {"/chase/levels/0/0/at", {25, 10}, "key \"chase.levels[0][0].at\""},
      {"/chase/levels/1/2/SightRange", 0, "key \"chase.levels[1][2].SightRange\""},
      {"/chase/camera/ZoomInOutSpeed", -1, "key \"chase.camera.ZoomInOutSpeed\""},
      {"/physics/meetOnly/AiSight", {"Nowhere"}, "names \"Nowhere\", which is not a layer"},
      {"/physics/meetOnly/Border", {"AiChar"}, "\"Border\" lists \"AiChar\", which does not list it back"},
      {"/layers/AiSight", nullptr, "names \"AiSight\", which is not a layer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    Json level = LevelJson();
    const Json::json_pointer pointer(c.pointer);
    if (c.value.is_null()) {
      Json& parent = level[pointer.parent_pointer()];
      // An array element is erased by number and an object's member by name, hence the two calls.
      // For /chase/levels/0/1 the last token "1" becomes index 1 and level 1 loses its second
      // chaser, which takes the list below the three it needs.
      if (parent.is_array()) {
        parent.erase(std::stoul(pointer.back()));
      } else {
        parent.erase(pointer.back());
      }
    } else {
      level[pointer] = c.value;
    }
    const engine::Result<> used = content::UseLevelJson(level.dump(), "hostile.json");
    ASSERT_TRUE(used.HasError());
    EXPECT_NE(used.GetError().message.find(c.message), std::string::npos) << used.GetError().message;
  }
}

}  // namespace
