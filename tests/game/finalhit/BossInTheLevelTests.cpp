// The boss in the real level: where the field's layout puts him on each level, how the level
// wires his cameras and the ball that hits him, and what the shot does to him on the real tiles.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelScene.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Ease.h"
#include "engine/physics/Raycast.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/arena/EnvPlayground.h"
#include "game/arena/PostLevelGroundMult.h"
#include "game/core/PhaseSwitcher.h"
#include "game/finalhit/AiBoss.h"
#include "game/finalhit/BallScaler.h"
#include "support/LevelFixture.h"

namespace {

using engine::Vec3;

/// Lowest and highest world x, y and z of every mesh drawn below `object`.
struct Bounds {
  Vec3 low{std::numeric_limits<float>::max()};
  Vec3 high{std::numeric_limits<float>::lowest()};
};
Bounds MeshBounds(const engine::GameObject& object) {
  Bounds bounds;
  for (const engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Mat4 toWorld = renderer->gameObject().transform().LocalToWorldMatrix();
    for (const Vec3& p : renderer->mesh->Positions()) {
      const Vec3 world(toWorld * engine::Vec4(p, 1.0f));
      bounds.low = glm::min(bounds.low, world);
      bounds.high = glm::max(bounds.high, world);
    }
  }
  return bounds;
}

class BossInTheLevelTest : public testing_support::LevelFixture {
 protected:
  explicit BossInTheLevelTest(int level = 1) : LevelFixture(level) { StepFrames(1); }

  AiBoss& Boss() { return *AiBoss::Existing(); }
  EnvPlayground& Layout() { return *scene().FindObjectOfType<EnvPlayground>(); }
  engine::VirtualCamera* Camera(const char* name) {
    engine::GameObject* object = scene().Find(name);
    return object ? object->GetComponent<engine::VirtualCamera>() : nullptr;
  }
  /// The tile straight below `point`, or null.
  PostLevelGroundMult* TileBelow(Vec3 point) {
    const auto hit = engine::Raycast(scene(), {point + Vec3(0.0f, AiBoss::kRayHeight, 0.0f), {0.0f, -1.0f, 0.0f}},
                                     std::numeric_limits<float>::infinity(), Boss().postLevelLayerMask);
    return hit ? hit->gameObject()->GetComponent<PostLevelGroundMult>() : nullptr;
  }
};

class BossPlacementTest : public BossInTheLevelTest, public ::testing::WithParamInterface<int> {
 protected:
  BossPlacementTest() : BossInTheLevelTest(GetParam()) {}
};

// The layout puts him 6 units beyond the far zone's centre, on its ground, in front of the
// first tile: the runner has him in sight over the whole field, and the shot sends him onto
// the row.
TEST_P(BossPlacementTest, HeStandsOnTheFarZoneSixUnitsBeyondItsCentreInFrontOfTheFirstTile) {
  const engine::Transform& zone = *Layout().blueTouchdown;
  const Vec3 at = Boss().transform().Position();
  EXPECT_NEAR(at.x, zone.Position().x, 1e-4f);
  EXPECT_NEAR(at.z, zone.Position().z + 6.0f, 1e-4f);
  EXPECT_NEAR(Events("FieldLaidOut").at(0)["touchdownZ"].get<float>() + 6.0f, at.z, 1e-4f);

  const Bounds figure = MeshBounds(Boss().gameObject());
  EXPECT_GE(figure.low.y, zone.Position().y) << "nothing of him below the zone's turf";
  EXPECT_LT(figure.low.y, zone.Position().y + 0.05f) << "standing on it";
  const engine::Transform& firstTile = Layout().PostLevelTiles().front()->transform();
  EXPECT_LT(figure.high.z, firstTile.Position().z - EnvPlayground::kTileLengthPerScale / 2.0f)
      << "his back clear of the first tile";
  const auto ground = engine::Raycast(scene(), {at + Vec3(0.0f, 1.0f, 0.0f), {0.0f, -1.0f, 0.0f}}, 2.0f,
                                      scene().LayerMask({"Ground"}));
  ASSERT_TRUE(ground.has_value()) << "the zone's ground is under his feet";
  EXPECT_EQ(&ground->gameObject()->transform(), &zone);
  EXPECT_GT(glm::dot(Boss().transform().Forward(), Vec3(0.0f, 0.0f, -1.0f)), 0.999f) << "facing the runner";
}

INSTANTIATE_TEST_SUITE_P(Levels, BossPlacementTest, ::testing::Values(1, 2, 3));

// His cameras follow a point over his pelvis pulled across towards the line where the tiles'
// numbers stand. That line keeps beside him, towards the row's centre, wherever he lines up:
// the row is far wider than a portrait screen, and a number at a tile's middle would be off the
// picture when he stands near a sideline. The pull is half the way, so he rests beside his
// number on screen.
TEST_F(BossInTheLevelTest, HisCamerasFollowHimTowardsTheNumbersBesideHimAndTheRunnersBallIsTheOneThatFlies) {
  engine::VirtualCamera* own = Camera("BossCamera");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(Boss().bossCamera.Get(), own);
  EXPECT_EQ(own->Priority(), 0) << "out of the way until the shot raises it";
  engine::GameObject* targetObject = scene().Find("BossCameraTarget");
  ASSERT_NE(targetObject, nullptr);
  const engine::Transform* target = &targetObject->transform();
  EXPECT_EQ(own->follow.Get(), target);
  EXPECT_EQ(own->lookAt.Get(), target);
  engine::VirtualCamera* postLevel = PhaseSwitcher::Instance()->postLevelCamera.Get();
  ASSERT_NE(postLevel, nullptr);
  EXPECT_EQ(postLevel->follow.Get(), target) << "it rides along over the tiles as he slides";
  EXPECT_EQ(postLevel->lookAt.Get(), target);

  const float rowX = Layout().PostLevelTiles().front()->transform().Position().x;
  const nlohmann::json tuning = nlohmann::json::parse(content::EmbeddedLevelJson());
  const float share = tuning["boss"]["cameraPullTowardsRow"].get<float>();
  const float lane = tuning["boss"]["numberLane"]["offset"].get<float>();
  for (const float walk : {-3.0f, 12.0f, 0.0f}) {
    SCOPED_TRACE(walk);
    Boss().AssignFinalPoint({rowX + walk, 0.0f, 0.0f});
    Boss().MoveBoss();
    StepSeconds(1.6f);  // up to 15 units at 10 a second
    const float standing = Boss().transform().Position().x;
    ASSERT_NEAR(standing, rowX + walk, 0.2f) << "he has walked out to the side";
    const float towardsCentre = standing > rowX ? -1.0f : 1.0f;
    for (const engine::Ref<PostLevelGroundMult>& tile : Layout().PostLevelTiles()) {
      const float numberX = tile->GetComponentInChildren<engine::TextMesh>(true)->transform().Position().x;
      ASSERT_NEAR(numberX, standing + towardsCentre * lane, 1e-3f) << "every number stands beside him";
    }
    const Vec3 pelvis = Boss().pelvis->transform().Position();
    EXPECT_NEAR(target->Position().x, pelvis.x + (standing + towardsCentre * lane - pelvis.x) * share, 1e-3f);
    EXPECT_NEAR(target->Position().y, pelvis.y, 1e-3f);
    EXPECT_NEAR(target->Position().z, pelvis.z, 1e-3f);
  }

  BallScaler* scaler = BallScaler::Existing();
  ASSERT_NE(scaler, nullptr);
  ASSERT_NE(scaler->playerBall.Get(), nullptr);
  EXPECT_EQ(scaler->playerBall->gameObject().name, "Ball");
  EXPECT_EQ(scaler->playerBall->Parent()->gameObject().name, "RightHand");
  EXPECT_EQ(scaler->playerTransform->gameObject().name, "Runner");
  EXPECT_EQ(scaler->scaleUpType, engine::EaseFromName("OutBack"));
  EXPECT_NE(scaler->playerBall->gameObject().GetComponent<engine::SphereCollider>(), nullptr)
      << "freed by the shot, it bounces instead of dropping through the turf";
}

// Every shot the game can give, from no ball collected (60) to seven or more (564): he lands
// on the row, never sinks through a tile or the zone, comes to rest over a tile, the harder
// shots carry him further, and the post-level camera has him in view where he stops.
TEST_F(BossInTheLevelTest, EveryShotLandsHimOnTheRowFurtherTheHarderItIs) {
  const float forces[] = {60.0f, 132.0f, 276.0f, 420.0f, 564.0f};
  int previousMult = 0;
  std::vector<int> mults;
  for (const float force : forces) {
    SCOPED_TRACE(force);
    runtime.scenes.LoadSceneNow(0);
    StepFrames(1);
    events.clear();
    AiBoss& boss = Boss();
    const float groundY = Layout().blueTouchdown->Position().y;
    boss.AddHitForce(force);
    float lowest = std::numeric_limits<float>::max();
    for (int frame = 0; frame < 60 * 12 && Events("BossRest").empty(); ++frame) {
      StepFrames(1);
      for (const engine::Ref<engine::Rigidbody>& part : boss.bodyParts) lowest = std::min(lowest, part->transform().Position().y);
    }
    ASSERT_EQ(Events("BossRest").size(), 1u) << "he comes to rest";
    // Beyond the zone he slides over the apron, a little below the turf and the tiles' tops.
    EXPECT_GT(lowest, groundY - 0.03f) << "no joint of his sinks through the ground";

    const int mult = Events("BossRest").front()["mult"];
    int best = 0;
    for (const engine::Ref<engine::Rigidbody>& part : boss.bodyParts) {
      if (PostLevelGroundMult* tile = TileBelow(part->transform().Position())) best = std::max(best, tile->Mult);
    }
    EXPECT_GT(best, 0) << "a tile lies under him: the result is his, not the nearest tile's";
    EXPECT_EQ(mult, best);
    EXPECT_GE(mult, previousMult) << "a harder shot sends him at least as far";
    previousMult = mult;
    mults.push_back(mult);

    engine::Camera* main = engine::Camera::Main(scene());
    StepSeconds(2.0f);  // the blend to the post-level camera has run out
    const Vec3 seen = main->WorldToScreenPoint(boss.pelvis->transform().Position());
    EXPECT_GT(seen.z, 0.0f);
    EXPECT_TRUE(seen.x > 0.15f * runtime.screen.width && seen.x < 0.85f * runtime.screen.width &&
                seen.y > 0.15f * runtime.screen.height && seen.y < 0.85f * runtime.screen.height)
        << "the post-level camera shows him where he lies: (" << seen.x << ", " << seen.y << ")";
  }
  EXPECT_GT(mults.back(), mults.front() + 5) << "a full ball is worth much more than none";
}

}  // namespace
